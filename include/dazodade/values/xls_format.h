#pragma once

#include <cstdint>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/values/length.h"
#include "dazodade/values/value.h"

namespace DAZodadeNS {

/// Shows numbers, serial dates and texts by spreadsheet number formats, such as
/// `#,##0.00;[Red]\-#,##0.00`, `yyyy/mm/dd\ h:mm` or `[DBNum1]General`. Literal text other than ':'
/// and ',' must be quoted or escaped; that includes blanks, signs and parentheses.
///
/// Nothing raises an error or looks at the C locale. An object holds a workbook's settings, and is
/// for one thread at a time.
class ZR_API ZRXlsFormatString {
public:
  enum Result : short {
    /// No section applies, so the number is in the General format.
    RESULT_GENERAL = -1,
    /// The conditions leave the cell empty.
    RESULT_NOTHING = -2,
    /// The cell is filled with '#': the text is too wide, the date is out of range, or the number
    /// is not finite.
    RESULT_OVERFLOW = -3,
  };

  enum SectionType : uint8_t { SECTION_UNTYPED, SECTION_NUMBER, SECTION_DATE, SECTION_TEXT };
  enum Condition : uint8_t { COND_NONE, COND_GE, COND_LE, COND_NE, COND_LT, COND_GT, COND_EQ };
  enum Sign : uint8_t { SIGN_NONE, SIGN_POSITIVE, SIGN_NEGATIVE };

  /// One compiled section of a format. Formatting reads it and writes nothing to it.
  ///
  /// `lastToken`, `expPlaceholders2`, `valueSign`, `minusPending` and `expSign` are not for hosts.
  /// They keep the layout; what, if anything, uses each is said at it.
  struct FMT {
    uint8_t index = 0;
    /// The compiler's state while it reads the section.
    uint8_t lastToken = 0;
    /// 0 for none; 8 to 63 for [Color1] to [Color56]; 120 to 127 for black, white, red, green,
    /// blue, yellow, magenta and cyan.
    uint8_t colour = 0;
    /// A Condition.
    uint8_t condOp = COND_NONE;
    double condValue = 0;
    /// A SectionType.
    uint8_t sectionType = SECTION_UNTYPED;
    uint8_t grouping = 0;
    uint8_t hasPoint = 0;
    uint8_t hasExponent = 0;
    uint8_t hasFraction = 0;
    /// Each divides by 1000.
    uint8_t scaleCommas = 0;
    uint8_t percentCount = 0;
    /// These two count a fraction's numerator as well; intDigits does not.
    uint8_t intZeros = 0;
    uint8_t intPlaceholders = 0;
    uint8_t intDigits = 0;
    uint8_t decPlaceholders = 0;
    /// The decimal placeholders other than '#'.
    uint8_t decPadded = 0;
    uint8_t expPlaceholders = 0;
    uint8_t expZeros = 0;
    /// The same count as expPlaceholders. Nothing reads it.
    uint8_t expPlaceholders2 = 0;
    /// A Sign that fmtnumN reads: that of the number before a section for negative numbers took
    /// its magnitude, which General in that section shows. fmtget leaves it SIGN_NONE.
    uint8_t valueSign = SIGN_NONE;
    /// Unused: formatting keeps these two signs to itself.
    uint8_t minusPending = SIGN_NONE;
    uint8_t expSign = SIGN_NONE;
    uint8_t numPlaceholders = 0;
    uint8_t denPlaceholders = 0;
    /// 1 to 3 for [DBNum1] to [DBNum3].
    uint8_t dbnum = 0;
    uint16_t fixedDenominator = 0;
    uint8_t hourSeen = 0;
    uint8_t ampm = 0;
    /// The length of `tokens`.
    uint8_t tokenCount = 0;
    UnicodeString tokens;
  };

  /// A compiled format.
  struct FMT2 {
    uint8_t count = 0;
    FMT sections[4];
  };

  /// A cell: fmtnum() formats its value, fmtstr() its text.
  struct CELLV {
    /// 1 for a number. Formatting does not look at it.
    int32_t kind = 0;
    double value = 0;
    UnicodeString text;
  };

  /// Returns true if `text` does NOT fit. The other arguments are the host's, handed through.
  using FitTest = bool (*)(void* context, const UnicodeString& text, const ZRLength& size, int a,
                           int b);

  /// 1 counts serial dates from 1904; anything else from 1900, which is taken for a leap year.
  void setDate1904(int system) { dateSystem_ = static_cast<uint16_t>(system); }
  bool isDate1904() const { return dateSystem_ == 1; }
  uint16_t GetYearBase() const { return isDate1904() ? kYearBase1904 : kYearBase1900; }
  uint16_t GetBookVersion() const { return bookVersion_ & kBookVersionBits; }
  /// Whether the character after a '*' is repeated to the cell's width, or written once.
  void setFill(bool fill) { fill_ = fill; }
  bool isFill() const { return fill_; }

  /// `value` in a cell 100 wide; empty if the format is invalid. Turns the fill off, for good.
  UnicodeString FormatString(const UnicodeString& format, double value);

  /// Compiles a format: 1 if it is valid, else 0. A section holds at most 255 token characters, and
  /// a fixed denominator of at most 65535.
  short fmtget(const UnicodeString& format, FMT2* compiled) const;

  /// Formats the cell's value, and returns the index of the section used or a Result. An invalid
  /// format also gives 0, and leaves `out` alone. `*colour`, unless null, is set if a section is
  /// used. With a `fitTest`, that and not `width` decides whether a section's text fits.
  short fmtnum(CELLV* cell, const ZRValue& width, const UnicodeString& format, UnicodeString& out,
               unsigned char* colour, FitTest fitTest = nullptr, ZRLength size = {}, int a = 0,
               int b = 0, void* context = nullptr) const;
  /// Formats the cell's text, whatever its width, and returns 1. Without a text section `out` is
  /// the text itself and the result 0. An invalid format gives 0 and leaves `out` alone.
  short fmtstr(CELLV* cell, const ZRValue& width, const UnicodeString& format, UnicodeString& out,
               unsigned char* colour) const;

  /// These two render one number section and one date section: 0 or RESULT_OVERFLOW.
  short fmtnumN(FMT* section, double value, const ZRValue& width, UnicodeString& out,
                FitTest fitTest = nullptr, ZRLength size = {}, int a = 0, int b = 0,
                void* context = nullptr) const;
  short fmtnumD(FMT* section, double value, const ZRValue& width, UnicodeString& out,
                FitTest fitTest = nullptr, ZRLength size = {}, int a = 0, int b = 0,
                void* context = nullptr) const;

protected:
  /// The version that has the codes for Japanese eras and weekdays.
  static constexpr uint16_t kCurrentBookVersion = 0x0800;
  /// The bits of the version word that are read.
  static constexpr uint16_t kBookVersionBits = 0x0F00;
  /// The years that the two date systems count serial dates from.
  static constexpr uint16_t kYearBase1900 = 1900;
  static constexpr uint16_t kYearBase1904 = 1904;

  uint16_t dateSystem_ = 0;
  uint16_t bookVersion_ = kCurrentBookVersion;
  bool fill_ = true;

private:
  static short fmtsel(unsigned char kind, double value, const FMT2* compiled);
  static bool iscond(double value, unsigned char op, double condValue);
};

}  // namespace DAZodadeNS
