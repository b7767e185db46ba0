// The compiled form of a section is a string of tokens. Most are one character of the format; the
// longer ones are described at TokenKind.

#pragma once

#include <string_view>

#include "dazodade/values/xls_format.h"

namespace DAZodadeNS::xls {

using FMT = ZRXlsFormatString::FMT;
using FMT2 = ZRXlsFormatString::FMT2;

constexpr std::u16string_view kAmPmForms[] = {u"AM/PM", u"am/pm", u"A/P", u"a/p"};

/// Each is the first character of its token.
enum TokenKind : char16_t {
  /// Text up to the next double quote.
  TOKEN_LITERAL = u'"',
  /// Followed by a double quote, which no literal can hold. It is read as a literal.
  TOKEN_ESCAPE = u'\\',
  /// Followed by the character to fill with.
  TOKEN_FILL = u'*',
  /// In either case, and followed by a sign.
  TOKEN_EXPONENT = u'E',
  /// One of kAmPmForms.
  TOKEN_AM_PM = u'A',
  TOKEN_GENERAL = u'G',
  TOKEN_TEXT = u'@',
  // These are followed by the digit of their form.
  TOKEN_YEAR = u'Y',
  TOKEN_MONTH = u'M',
  TOKEN_DAY = u'D',
  TOKEN_ERA = u'R',
  TOKEN_HOUR = u'h',
  TOKEN_MINUTE = u'm',
  TOKEN_SECOND = u's',
};

enum YearForm { YEAR_SHORT = 2, YEAR_FULL = 4 };
enum MonthForm { MONTH_NUMBER = 1, MONTH_PADDED, MONTH_ABBREVIATION, MONTH_NAME, MONTH_INITIAL };
enum DayForm {
  DAY_NUMBER = 1,
  DAY_PADDED,
  WEEKDAY_ABBREVIATION,
  WEEKDAY_NAME,
  WEEKDAY_KANJI,
  WEEKDAY_KANJI_NAME,
};
enum EraForm {
  ERA_PAST_NAME_AND_YEAR = 1,
  ERA_NAME_AND_YEAR,
  ERA_INITIAL,
  ERA_KANJI_INITIAL,
  ERA_NAME,
  ERA_YEAR,
  ERA_YEAR_PADDED,
};
enum TimeForm { TIME_NUMBER = 1, TIME_PADDED, TIME_ELAPSED, TIME_ELAPSED_PADDED };

struct Token {
  /// A TokenKind, or the token's only character.
  char16_t kind;
  /// All of the token; of a literal, its content.
  std::u16string_view text;

  int form() const { return text.back() - u'0'; }
};

/// Removes the first token from `tokens`, which is not empty.
Token takeToken(std::u16string_view& tokens);

}  // namespace DAZodadeNS::xls
