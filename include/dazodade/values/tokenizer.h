#pragma once

#include <cstddef>
#include <string_view>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/values/value.h"

namespace DAZodadeNS {

/// Splits the text of a property into names, numbers, quoted strings, '#' colours and single code
/// units, and makes values of them. It has its own copy of the text, which ends at the first NUL.
///
/// Nothing is an error: what is malformed comes out as single characters or as raw text.
class ZR_API ZRTokenizer {
public:
  enum TokenizerType : int {
    TOKENIZER_PLAIN = 0,
    /// A name may also begin with "-zr-" or "-epub-".
    TOKENIZER_CSS = 1,
    /// As TOKENIZER_CSS, and a unit ends before a '-'.
    TOKENIZER_CSS_EXPRESSION = 2,
    /// A name is a token of RFC 2045, which leaves no numbers and no colours.
    TOKENIZER_MIME = 3,
  };

  /// A token type from 0 up is a single code unit, by its code.
  enum TokenType : int {
    TOKEN_END = -1,
    /// Before the first token.
    TOKEN_NONE = -2,
    /// Without sign or exponent. Its text is that of its unit.
    TOKEN_NUMBER = -3,
    TOKEN_NAME = -4,
    /// Its text is the content, in which a doubled quote stands for one.
    TOKEN_STRING = -5,
    /// "#rgb" or "#rrggbb". Its number is the RGB word.
    TOKEN_COLOR = -6,
  };

  explicit ZRTokenizer(const UnicodeString& text, TokenizerType type = TOKENIZER_PLAIN);
  ZRTokenizer(const ZRTokenizer&) = default;
  ZRTokenizer& operator=(const ZRTokenizer&) = default;

  TokenizerType getTokenizerType() const { return type_; }
  void setTokenizerType(TokenizerType type) { type_ = type; }

  /// Skips white space, reads a token and returns its type.
  int nextToken();
  /// Makes the next read give the current token again.
  void pushBack() { pushedBack_ = true; }

  int getTokenType() const { return tokenType_; }
  double getTokenNumber() const { return tokenNumber_; }
  const UnicodeString& getTokenText() const { return tokenText_; }

  int getOffset() const { return offset_; }
  /// The rest of the text, NUL-terminated. It lies in this tokenizer.
  const char16_t* getPtr() const { return text_.getBuffer() + offset_; }

  /// The next token as a value; null at the end. A name is interned. A number is an integer if it
  /// has no unit and no point, and fits. A unit that is not known is left to be the next token.
  ZRValue nextTokenValue();
  /// Also takes a sign that stands directly before a number.
  ZRValue nextTokenValueSigned();
  /// Also takes an exponent: "2e-3pt".
  ZRValue nextTokenValueExp();
  /// As nextTokenValueExp(), but gives the token's number, in full precision.
  double nextTokenDoubleExp();
  /// Also takes a function or a group in parentheses, up to its end or that of the text. url()
  /// gives a URI and rgb() a colour; any other gives its text.
  ZRValue nextTokenValueFunc();

  /// The text up to the next `separator`, which is skipped. White space is trimmed and collapsed,
  /// and quoted pieces lose their quotes. The token type is TOKEN_END when there is no more.
  UnicodeString nextSeparatedValue(char16_t separator);
  /// Skips white space and then, if it follows, `separator` with the white space after it. Like
  /// scanSeparator(), it is false while a token is pushed back.
  bool skipSeparator(char16_t separator);
  /// Whether `separator` follows after any white space.
  bool scanSeparator(char16_t separator) const;

private:
  void moveTo(const char16_t* position) {
    offset_ = static_cast<int>(position - text_.getBuffer());
  }
  int setToken(int type, const char16_t* end, std::u16string_view text = {}, double number = 0);

  bool startsName(const char16_t* text) const;
  int readToken(size_t unitLimit);
  int readNumber(const char16_t* start, size_t unitLimit);
  int readString(const char16_t* start);
  int readColor(const char16_t* start);
  ZRValue takeNumberValue();
  ZRValue readWithExponent(double& number);
  std::u16string_view readGroup();

  UnicodeString text_;
  int offset_ = 0;
  TokenizerType type_;
  int tokenType_ = TOKEN_NONE;
  double tokenNumber_ = 0;
  UnicodeString tokenText_;
  bool pushedBack_ = false;
  bool hasDecimalPoint_ = false;
};

}  // namespace DAZodadeNS
