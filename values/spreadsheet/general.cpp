#include "values/spreadsheet/general.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "values/spreadsheet/decimal_text.h"

namespace DAZodadeNS::xls {
namespace {

constexpr int64_t kDecimalBase = 10;
constexpr double kLargestFixed = 99'999'999'999;
constexpr double kSmallestFixed = 1e-9;
/// Below this, a number that is too long turns scientific instead of losing decimals.
constexpr double kSmall = 0.001;
constexpr int kLargeScientificWidth = 11;
constexpr int kMostMantissaDecimals = 15;
constexpr int kMostDecimals = 9;
/// The characters other than the point that a number from 1 up is shown with.
constexpr int kUsualDigits = 8;
constexpr int kNarrowCell = 7;
constexpr int kShortestScientificInteger = 6;
/// The rest of the last decimal above which it rounds up.
constexpr double kRoundUpAbove = 0.5;

std::string hashes(int count) {
  std::string text(std::max(count, 0), '#');
  return text;
}

std::string integerText(double whole) {
  char text[std::numeric_limits<double>::max_exponent10 + 2];
  return {text, std::to_chars(text, std::end(text), whole, std::chars_format::fixed, 0).ptr};
}

/// Without trailing zeros. An exact half rounds towards zero.
std::string ConvertFltToStr(double x, int decimals) {
  // A number that asks for more is too large to have any.
  decimals = std::clamp(decimals, 0, kMostDecimals);
  int64_t scale = 1;
  while (decimals-- > 0) scale *= kDecimalBase;

  double whole = 0;
  const double scaled = std::modf(std::abs(x), &whole) * static_cast<double>(scale);
  auto fraction = static_cast<int64_t>(scaled);
  if (scaled - static_cast<double>(fraction) > kRoundUpAbove) ++fraction;
  if (fraction == scale) {
    ++whole;
    fraction = 0;
  }

  std::string text = x < 0 && (whole > 0 || fraction > 0) ? "-" : "";
  text += integerText(whole);
  if (fraction > 0) text += '.';
  for (; fraction > 0; fraction %= scale) {
    scale /= kDecimalBase;
    text += static_cast<char>('0' + fraction / scale);
  }
  return text;
}

/// With two digits at least.
std::string exponentText(int exponent) {
  const int magnitude = std::abs(exponent);
  return std::string(exponent < 0 ? "E-" : "E+") + (magnitude < kDecimalBase ? "0" : "") +
         std::to_string(magnitude);
}

/// `width` does not count a minus sign. An exact half rounds towards zero.
std::string ConvertExponent(double x, int width) {
  DecimalText number = DecimalText::shortest(x);
  int exponent = number.point() - 1;
  const int shortestWidth = 1 + static_cast<int>(exponentText(exponent).size());
  if (width < shortestWidth) return hashes(width);

  const int decimals = std::clamp(width - shortestWidth - 1, 0, kMostMantissaDecimals);
  number.DblStrDiv10(exponent);
  const char dropped = number.decimal(decimals);
  number.cut(decimals, dropped > '5' || (dropped == '5' && number.decimalCount() > decimals + 1));
  if (number.point() > 1) {
    number.DblStrDiv10(1);
    ++exponent;
  }

  std::string text = x < 0 ? "-" : "";
  text += number.integerDigits();
  if (number.decimalCount() > 0) text += '.';
  for (int i = 0; i < number.decimalCount(); ++i) text += number.decimal(i);
  return text + exponentText(exponent);
}

/// The scientific form of `x` in `width` positions, the minus sign among them.
std::string scientific(double x, int width) {
  // What does not fit comes back as '#' for the narrower width, or empty.
  std::string text = ConvertExponent(x, x < 0 ? width - 1 : width);
  return text.empty() || text.starts_with('#') ? hashes(width) : text;
}

std::string belowOne(double x, int width) {
  const int sign = x < 0 ? 1 : 0;
  if (std::abs(x) < kSmallestFixed) return scientific(x, width);
  const bool small = std::abs(x) < kSmall;
  const int decimals = small ? kMostDecimals : std::min(width - 2, kMostDecimals);
  std::string text = ConvertFltToStr(x, decimals - sign);
  if (std::ssize(text) <= width) return text;
  return small ? scientific(x, width) : hashes(width);
}

/// The decimals that a number of `length` integer characters, its sign among them, is shown with.
int decimalsFromOneUp(double x, int length, int width) {
  const int sign = x < 0 ? 1 : 0;
  if (width < kNarrowCell) return width - length - 1 + sign;
  if (length <= kUsualDigits) return kUsualDigits - length;
  return length - kUsualDigits - sign;
}

std::string fromOneUp(double x, int width) {
  const double whole = std::trunc(x);
  if (whole > kLargestFixed) return ConvertExponent(x, std::min(width, kLargeScientificWidth));
  std::string text = integerText(whole);
  auto length = static_cast<int>(text.size());
  if (length == width) {
    // Rounded as with decimals; a carry may make it one digit too long.
    text = ConvertFltToStr(x, 0);
    length = static_cast<int>(text.size());
    if (length == width) return text;
  }
  if (length > width)
    return length < kShortestScientificInteger ? hashes(width) : scientific(x, width);
  // No more decimals than the cell holds after the integer part and the point. A rounding that
  // carries into the integer part leaves no decimal, so the text still fits.
  const int room = width - length - 1;
  return ConvertFltToStr(x, std::min(decimalsFromOneUp(x, length, width), room));
}

}  // namespace

std::string ConvGeneral(double x, int width) {
  if (x == 0) return "0";
  if (std::abs(x) >= 1) return fromOneUp(x, width);
  const std::string text = belowOne(x, width);
  return text.starts_with('#') ? "0" : text;
}

}  // namespace DAZodadeNS::xls
