/*
 * Keeps a double as decimal digits and the position of the point, so that scaling moves the point
 * and rounding works on the digits as they read. The digits come from std::to_chars in scientific
 * form. Both the constructor and cut(), through which all rounding goes, end with DblStrDel0(), so
 * no trailing zeros are stored and zero has one form.
 */
#include "values/spreadsheet/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace DAZodadeNS::xls {
namespace {

constexpr int kSignificantDigits = 15;
constexpr size_t kLongestScientific = 32;

}  // namespace

DecimalText::DecimalText(const char* begin, const char* end) {
  const char* const mark = std::find(begin, end, 'e');
  count_ = static_cast<int>(std::remove_copy(begin, mark, digits_.begin(), '.') - digits_.begin());
  // from_chars() does not accept the '+' of an exponent, so it is stepped over.
  std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, point_);
  // "1.25e+01" has the digits 125 and the exponent 1, so the point stands after 2 digits.
  ++point_;
  DblStrDel0();
}

DecimalText DecimalText::shortest(double x) {
  char text[kLongestScientific];
  return {text,
          std::to_chars(text, std::end(text), std::abs(x), std::chars_format::scientific).ptr};
}

DecimalText DecimalText::convDblStr(double x) {
  if (const DecimalText few = shortest(x); few.count_ <= kSignificantDigits) return few;
  // The shortest digits are rounded already, and could turn a 16th digit of 4 into 5.
  char text[kLongestScientific];
  const auto written = std::to_chars(text, std::end(text), std::abs(x),
                                     std::chars_format::scientific, kCapacity - 1);
  DecimalText number(text, written.ptr);
  // Decimals are counted from the point, so with 2 digits before it the cut is at decimal 13.
  number.roundAt(kSignificantDigits - number.point_);
  return number;
}

std::string DecimalText::integerDigits() const {
  // Starting from zeros fills up to the point: the digits 12 with the point at 4 give "1200".
  std::string text(std::max(point_, 1), '0');
  std::copy_n(digits_.begin(), std::clamp(point_, 0, count_), text.begin());
  return text;
}

double DecimalText::fraction() const {
  std::string text = "0.";
  for (int i = 0; i < decimalCount(); ++i) text += decimal(i);
  double number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

void DecimalText::DblStrRoff(int decimals) {
  // What stands beyond the 15th character, the point included, may be the noise of a calculation.
  // It is rounded away digit by digit, so that 0.124999999999995 counts as 0.125.
  const int firstNoise = std::max(kSignificantDigits - 1 - std::max(point_, 1), decimals + 1);
  for (int index = decimalCount() - 1; index >= firstNoise; --index) roundAt(index);
  roundAt(decimals);
}

void DecimalText::cut(int index, bool roundUp) {
  count_ = std::clamp(point_ + index, 0, count_);
  // Nines at the end drop out and the digit before them goes up. If none is left, a new leading
  // digit is made: 9.96 rounded to one decimal becomes 10.
  if (roundUp) {
    while (count_ > 0 && digits_[count_ - 1] == '9') --count_;
    if (count_ == 0) {
      digits_[count_++] = '0';
      ++point_;
    }
    ++digits_[count_ - 1];
  }
  DblStrDel0();
}

void DecimalText::DblStrDel0() {
  while (count_ > 0 && digits_[count_ - 1] == '0') --count_;
  if (isZero()) point_ = 0;
}

}  // namespace DAZodadeNS::xls
