// A number is first cut into its parts, as digits. The walk over the tokens then deals the digits
// of each part out to that part's placeholders.

#include <cmath>
#include <string>
#include <utility>

#include "dazodade/foundation/char.h"

#include "values/spreadsheet/dbnum.h"
#include "values/spreadsheet/decimal_text.h"
#include "values/spreadsheet/fraction.h"
#include "values/spreadsheet/general.h"
#include "values/spreadsheet/sections.h"

namespace DAZodadeNS::xls {
namespace {

using enum ZRXlsFormatString::Sign;

constexpr int kGroupSize = 3;
constexpr int kPercentPlaces = 2;

enum Part { PART_INTEGER, PART_DECIMALS, PART_NUMERATOR, PART_DENOMINATOR, PART_EXPONENT };

/// Digits that are set flush right in their placeholders. The first takes any that have no other.
struct Field {
  std::string_view digits;
  int placeholders = 0;
  /// The '0' placeholders that have not yet been used as padding.
  int zeros = 0;
  bool grouped = false;
  /// What divides the groups: nothing until something is written, and a blank after blanks.
  char16_t separator = 0;
};

/// Keeps its working state to itself: the section it renders is left as it was compiled.
class NumberRenderer {
public:
  NumberRenderer(const FMT& section, double value, ZRXlsFormatString::Sign valueSign, CellText& out)
      : section_(section),
        out_(out),
        value_(value),
        valueSign_(valueSign),
        number_(DecimalText::convDblStr(value)),
        // Without a denominator, or among decimals, a '/' is just a stroke, as in "m/s".
        isFraction_(section.denPlaceholders > 0 && section.decPlaceholders == 0 &&
                    !section.hasExponent),
        integerPlaceholders_(isFraction_ ? section.intDigits : section.intPlaceholders),
        minusPending_(value < 0) {}

  void render() {
    number_.DblStrMul10(kPercentPlaces * section_.percentCount);
    number_.DblStrDiv10(kGroupSize * section_.scaleCommas);
    if (section_.hasExponent)
      splitOffExponent();
    else if (!isFraction_)
      number_.DblStrRoff(section_.decPlaceholders);
    integer_ = number_.integerDigits();
    if (isFraction_) splitOffFraction();

    field_ = {integer_, integerPlaceholders_, section_.intZeros, section_.grouping != 0};
    for (std::u16string_view tokens = toView(section_.tokens); !tokens.empty();)
      putToken(takeToken(tokens));
  }

private:
  // The parts

  /// Moves the point so that the integer digits just fill their placeholders; returns how far.
  int normalise() {
    const int places = number_.isZero() ? 0 : number_.point() - integerPlaceholders_;
    number_.DblStrDiv10(places);
    return places;
  }

  void splitOffExponent() {
    int exponent = normalise();
    number_.DblStrRoff(section_.decPlaceholders);
    // Rounding may have made a new digit.
    exponent += normalise();
    exponent_ = std::to_string(std::abs(exponent));
    negativeExponent_ = exponent < 0;
  }

  void splitOffFraction() {
    const Fraction fraction =
        convFrac(number_.fraction(), section_.denPlaceholders, section_.fixedDenominator);
    if (integerPlaceholders_ == 0) {
      numerator_ = improperNumerator(std::exchange(integer_, {}), fraction);
    } else {
      if (fraction.numerator == 0) return;
      numerator_ = std::to_string(fraction.numerator);
      if (integer_ == "0" && section_.intZeros == 0) integer_.clear();
    }
    denominator_ = std::to_string(fraction.denominator);
  }

  bool showsZero() const {
    if (!isFraction_) return number_.isZero();
    return numerator_.empty() ? integer_ == "0" : numerator_ == "0";
  }

  void enter(Part part, Field field = {}) {
    part_ = part;
    field_ = field;
  }

  // The tokens

  void putToken(const Token& token) {
    switch (token.kind) {
      case TOKEN_LITERAL: putMinus(); return out_.put(token.text);
      case TOKEN_FILL: return out_.putFill(token);
      case TOKEN_EXPONENT: return putExponentMark(token.text);
      case TOKEN_GENERAL: return putGeneral();
      case u'%': return out_.put(token.text);
      case u'.': return putPoint();
      case u'/': return putFractionBar();
      case u'#':
      case u'?': return putPlaceholder(token.kind);
      default:
        if (ZRChar::isAsciiDigit(token.kind)) putPlaceholder(token.kind);
    }
  }

  void putMinus() {
    if (!minusPending_) return;
    minusPending_ = false;
    minusShown_ = !showsZero();
    if (minusShown_) out_.put(u'-');
  }

  void putPoint() {
    if (part_ == PART_INTEGER && !isFraction_) {
      // The integer is not lost for want of a placeholder: ".00" shows 12.5 as 12.50.
      if (section_.decPlaceholders > 0) {
        putMinus();
        if (integer_ != "0") putExcessDigits();
      }
      enter(PART_DECIMALS);
    }
    out_.put(u'.');
  }

  void putFractionBar() {
    if (!isFraction_ || part_ == PART_DENOMINATOR) return out_.put(u'/');
    if (part_ == PART_INTEGER) {
      putMinus();
      enter(PART_NUMERATOR, {numerator_});
      putExcessDigits();
    }
    out_.put(numerator_.empty() ? u' ' : u'/');
    enter(PART_DENOMINATOR, {denominator_, section_.denPlaceholders});
  }

  void putExponentMark(std::u16string_view mark) {
    out_.put(mark.front());
    if (negativeExponent_)
      out_.put(u'-');
    else if (mark.back() == u'+')
      out_.put(u'+');
    if (part_ != PART_EXPONENT)
      enter(PART_EXPONENT, {exponent_, section_.expPlaceholders, section_.expZeros});
  }

  void putGeneral() {
    // General has a sign of its own even in the section for negative numbers, but not a second one.
    const bool negative = (value_ < 0 || valueSign_ == SIGN_NEGATIVE) && !minusShown_ &&
                          ZRChar::last(out_.text()) != u'-';
    minusPending_ = false;
    const double magnitude = std::abs(value_);
    if (section_.dbnum == 0)
      return out_.put(ConvGeneral(negative ? -magnitude : magnitude, out_.width()));
    if (negative) out_.put(u'-');
    putKanjiGeneral(out_, section_.dbnum, magnitude);
  }

  // The placeholders

  void putPlaceholder(char16_t placeholder) {
    putMinus();
    if (!isFraction_ && ZRChar::isAsciiDigitNonzero(placeholder)) return out_.put(placeholder);
    if (part_ == PART_DECIMALS) return putDecimal(placeholder);
    if (isFraction_ && part_ == PART_INTEGER && field_.placeholders == 0)
      enter(PART_NUMERATOR, {numerator_, section_.numPlaceholders});
    if (field_.placeholders == 0) return;

    putExcessDigits();
    if (std::ssize(field_.digits) == field_.placeholders)
      putOwnDigit(placeholder);
    else
      putPadding(placeholder);
    putSeparator(--field_.placeholders);
  }

  void putDecimal(char16_t placeholder) {
    const int index = decimalsWritten_++;
    if (placeholder == u'0' || index < number_.decimalCount())
      putDigit(number_.decimal(index));
    else if (placeholder == u'?')
      putBlank();
  }

  void putExcessDigits() {
    while (std::ssize(field_.digits) > field_.placeholders) {
      putDigit(takeDigit());
      putSeparator(std::ssize(field_.digits));
    }
  }

  void putOwnDigit(char16_t placeholder) {
    const char digit = takeDigit();
    const bool loneZero =
        (part_ == PART_INTEGER && integer_ == "0") || (part_ == PART_EXPONENT && exponent_ == "0");
    if (loneZero && placeholder == u'#' && field_.zeros == 0 && !isFraction_) return;
    if (loneZero && placeholder == u'?' && part_ == PART_INTEGER) return putBlank();
    putDigit(digit);
  }

  void putPadding(char16_t placeholder) {
    if (placeholder == u'#') return;
    if (placeholder == u'?' || (placeholder != u'0' && section_.dbnum != 0)) return putBlank();
    if (part_ == PART_DENOMINATOR) return out_.put(denominator_.empty() ? u' ' : placeholder);
    if (field_.zeros == 0) return;
    --field_.zeros;
    putDigit('0');
  }

  char takeDigit() {
    const char digit = field_.digits.front();
    field_.digits.remove_prefix(1);
    return digit;
  }

  void putDigit(char digit) {
    sethanzenNumS(out_, section_.dbnum, digit);
    field_.separator = u',';
  }

  void putBlank() {
    putSpacer(out_, section_.dbnum, u' ');
    field_.separator = u' ';
  }

  void putSeparator(ptrdiff_t placesLeft) {
    if (field_.grouped && field_.separator && placesLeft > 0 && placesLeft % kGroupSize == 0)
      putSpacer(out_, section_.dbnum, field_.separator);
  }

  const FMT& section_;
  CellText& out_;
  const double value_;
  const ZRXlsFormatString::Sign valueSign_;
  DecimalText number_;
  const bool isFraction_;
  const int integerPlaceholders_;
  /// A part that is not shown is empty.
  std::string integer_, numerator_, denominator_, exponent_;

  Part part_ = PART_INTEGER;
  Field field_;
  int decimalsWritten_ = 0;
  /// A minus sign is still to be written, before the first digit or literal.
  bool minusPending_;
  bool minusShown_ = false;
  bool negativeExponent_ = false;
};

}  // namespace

void renderNumber(const FMT& section, double value, ZRXlsFormatString::Sign valueSign,
                  CellText& out) {
  NumberRenderer(section, value, valueSign, out).render();
}

}  // namespace DAZodadeNS::xls
