// ZRUtil: numbers to and from text.

#include <charconv>
#include <iterator>
#include <string>

#include "dazodade/foundation/char.h"
#include "dazodade/values/util.h"

#include "foundation/numeric.h"
#include "foundation/text.h"
#include "values/scan.h"

namespace DAZodadeNS {
namespace {

constexpr int kSignificantDigits = 6;
constexpr int kDecimalBase = 10;
constexpr int kHexBase = 16;
constexpr std::u16string_view kShortExponent = u"e+00";

// Up to this many digits, they and the power of ten are both exact in a double, and so their
// quotient is correctly rounded.
constexpr size_t kExactDigits = std::numeric_limits<double>::digits10;

// Reads the digits as one integer and divides once, so there is a single rounding: "12" and "5"
// give 125 / 10 = 12.5. The caller must keep to kExactDigits in total, which also keeps both
// integers within int64_t.
double shortDecimal(std::u16string_view whole, std::u16string_view fraction) {
  int64_t digits = 0;
  int64_t scale = 1;
  for (const char16_t c : whole) digits = digits * kDecimalBase + (c - '0');
  for (const char16_t c : fraction) {
    digits = digits * kDecimalBase + (c - '0');
    scale *= kDecimalBase;
  }
  return static_cast<double>(digits) / static_cast<double>(scale);
}

double longDecimal(std::u16string_view whole, std::u16string_view fraction) {
  std::string text(whole.begin(), whole.end());
  text.append(".").append(fraction.begin(), fraction.end());
  double number = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc())
    return number;
  // std::from_chars leaves `number` alone when the value is out of range, in either direction. A
  // nonzero digit before the point means at least 1, so the value can only have been too large;
  // otherwise it was too small and becomes 0.
  const bool tooLarge = whole.find_first_not_of(u'0') != std::u16string_view::npos;
  return tooLarge ? std::numeric_limits<double>::infinity() : 0;
}

}  // namespace

UnicodeString ZRUtil::toString(int64_t number) {
  return decimalText(number);
}

UnicodeString ZRUtil::toString(double number) {
  if (isNaN(number)) return u"nan";
  // Sized for the longest text that six significant digits can give. std::to_chars writes no
  // terminator, so the length comes from `end`.
  char digits[sizeof "-1.23456e+308"];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), number,
                                  std::chars_format::general, kSignificantDigits)
                        .ptr;
  UnicodeString text(digits, static_cast<int32_t>(end - digits), UnicodeString::kInvariant);
  // Widens a two-digit exponent to three digits: "1e+20" has its 'e' four places from the end and
  // becomes "1e+020", while "1e+100" does not match and stays. For shorter texts the index is
  // negative, and charAt() then returns a value that is not 'e'.
  const int32_t exponent = text.length() - static_cast<int32_t>(kShortExponent.size());
  if (text.charAt(exponent) == 'e') text.insert(text.length() - 2, u'0');
  return text;
}

// `end` is set to `text` first, so a caller can tell a failure from a real 0 by an `end` that has
// not moved, even past whitespace. Exponents are not read: "1e5" gives 1 and stops at the 'e'. A
// bare point, as in "12.", already sets `hasFraction`.
double ZRUtil::parseNumber(const char16_t* text, const char16_t** end, bool* hasFraction) {
  setIfWanted(end, text);
  setIfWanted(hasFraction, false);
  const char16_t* next = skipWhitespace(text);
  const bool negative = *next == '-';
  if (isSign(*next)) ++next;
  if (!startsUnsignedNumber(next)) return 0;

  const std::u16string_view whole = takeWhile(next, ZRChar::isAsciiDigit);
  std::u16string_view fraction;
  if (*next == '.') {
    setIfWanted(hasFraction, true);
    fraction = takeWhile(++next, ZRChar::isAsciiDigit);
  }
  setIfWanted(end, next);
  const double magnitude = whole.size() + fraction.size() <= kExactDigits
                               ? shortDecimal(whole, fraction)
                               : longDecimal(whole, fraction);
  return negative ? -magnitude : magnitude;
}

// A `maxDigits` of 0 or less means no limit, and leading whitespace does not count towards it.
// Digits too many for 32 bits are still consumed while the number saturates. Without any digit the
// result is 0 and `end` lies after the whitespace, unlike in parseNumber().
uint32_t ZRUtil::parseHexNum(const char16_t* text, const char16_t** end, int maxDigits) {
  const char16_t* const first = skipWhitespace(text);
  const char16_t* next = first;
  uint32_t number = 0;
  for (; ZRChar::isHexDigit(*next) && (maxDigits <= 0 || next - first < maxDigits); ++next)
    number = saturatingCast<uint32_t>(int64_t{number} * kHexBase + ZRChar::hex2dig(*next));
  setIfWanted(end, next);
  return number;
}

}  // namespace DAZodadeNS
