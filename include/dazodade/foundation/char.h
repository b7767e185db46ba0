#pragma once

#include <unicode/uchar.h>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// Classifies single characters. An `int` is a code point; one that is negative or out of range is
/// in none of the listed sets.
class ZR_API ZRChar {
public:
  /// The last code unit and the last code point; U+FFFF for an empty string.
  static char16_t last(const UnicodeString& text) { return text.charAt(text.length() - 1); }
  static int last32(const UnicodeString& text) { return text.char32At(text.length() - 1); }

  // XML and CSS

  /// The production Char of XML 1.0.
  static constexpr bool isValidChar(int c) {
    return isWhitespace(c) || in(c, 0x20, 0xD7FF) || in(c, 0xE000, 0xFFFD) ||
           in(c, 0x10000, 0x10FFFF);
  }
  static constexpr bool isWhitespace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  }
  /// False for an empty string.
  static bool isWhitespace(const UnicodeString& text);
  static bool isEmptyOrWhitespace(const UnicodeString& text);
  static constexpr bool isCssWhitespace(int c) { return isWhitespace(c) || c == '\f'; }
  static constexpr bool isCssNewline(int c) { return c == '\n' || c == '\f' || c == '\r'; }

  /// A little more lenient than XML: U+00D7, U+00F7 and all of U+F900 to U+EFFFF are letters.
  static constexpr bool isNCNameStartChar(int c) {
    if (c < 0x80) return isAsciiLetter(c) || c == '_';
    return in(c, 0xC0, 0x2FF) || in(c, 0x370, 0x37D) || in(c, 0x37F, 0x1FFF) ||
           in(c, 0x200C, 0x200D) || in(c, 0x2070, 0x218F) || in(c, 0x2C00, 0x2FEF) ||
           in(c, 0x3001, 0xD7FF) || in(c, 0xF900, 0xEFFFF);
  }
  static constexpr bool isNCNameChar(int c) {
    return isNCNameStartChar(c) || c == '-' || c == '.' || isAsciiDigit(c) || c == 0xB7 ||
           in(c, 0x300, 0x36F) || in(c, 0x203F, 0x2040);
  }
  static constexpr bool isNameStartChar(int c) { return isNCNameStartChar(c) || c == ':'; }
  static constexpr bool isNameChar(int c) { return isNCNameChar(c) || c == ':'; }
  /// In an expression '-' is an operator.
  static constexpr bool isNCNameCharForCSSExp(int c) { return isNCNameChar(c) && c != '-'; }

  // ASCII and MIME

  static constexpr bool isAsciiDigit(int c) { return in(c, '0', '9'); }
  static constexpr bool isAsciiDigitNonzero(int c) { return in(c, '1', '9'); }
  static constexpr bool isAsciiLetter(int c) { return in(c, 'A', 'Z') || in(c, 'a', 'z'); }
  static constexpr bool isHexDigit(int c) {
    return isAsciiDigit(c) || in(c, 'A', 'F') || in(c, 'a', 'f');
  }
  /// The value of a character that isHexDigit().
  static constexpr int hex2dig(int c) {
    return isAsciiDigit(c) ? c - '0' : static_cast<int>((static_cast<unsigned>(c) - 1) & 15) + 10;
  }
  /// RFC 2045.
  static bool isMIMETokenChar(int c);

  // Spaces and marks

  /// The blank and the no-break space.
  static constexpr bool isSpaceChar(int c) { return c == ' ' || c == u'\u00A0'; }
  /// XML white space and the no-break space.
  static constexpr bool isSpaceChar2(int c) { return isWhitespace(c) || isSpaceChar(c); }
  static bool isHyphen(int c);
  static bool isBullet(int c);
  /// The repertoire of Windows-1252, and U+2010.
  static bool isHalf(int c);
  static constexpr bool isMathOperator(int c) {
    return in(c, 0x2200, 0x22FF) || in(c, 0x27C0, 0x27FF) || in(c, 0x2980, 0x2AFF) ||
           in(c, 0x1D400, 0x1D7FF);
  }
  static constexpr bool isArabic(int c) { return in(c, 0x600, 0x6FF); }
  /// The private use area of the basic plane.
  static constexpr bool isPUA(int c) { return in(c, 0xE000, 0xF8FF); }
  static constexpr bool isVariationSelectorCharacter(int c) { return in(c, 0xFE00, 0xFE0F); }
  static constexpr bool isIdeographicVariationSelectorCharacter(int c) {
    return in(c, 0xE0100, 0xE01EF);
  }
  /// The ideographic and the full-width full stop.
  static constexpr bool isFullStopChar(int c) { return c == 0x3002 || c == 0xFF0E; }
  /// The katakana middle dot and the full-width colon and semicolon.
  static constexpr bool isZenkakuMidDotEtc(int c) { return c == 0x30FB || in(c, 0xFF1A, 0xFF1B); }

  // Unicode properties

  static UCharCategory getCategory(int c);
  static ULineBreak getLineBreak(int c);
  static UEastAsianWidth getEastAsianWidth(int c);
  static bool isAlphabetic(int c);
  static bool isUndefined(int c);
  static bool isLetter(int c);
  /// The full-width tilde counts as punctuation.
  static bool isPunct(int c);
  static bool isPunct(UCharCategory category);
  static bool isSymbol(int c);
  /// Whether `c` can begin a cluster: it is no mark, control or format character.
  static bool isGraphemeCluster(int c);
  /// Opening and closing brackets and quotation marks; the ideographic comma and full stop close.
  static bool isOpenParenEtc(int c);
  static bool isCloseParenEtc(int c);
  /// Punctuation that fills only half of a full-width cell.
  static bool isHalfPunct(int c);

  // East Asian width: zenkaku is full-width or wide, hankaku is half-width

  static constexpr bool isZenkakuAmbiguous(UEastAsianWidth width) {
    return isZenkaku(width) || width == U_EA_AMBIGUOUS;
  }
  static constexpr bool isZenkaku(UEastAsianWidth width) {
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE;
  }
  static bool isZenkaku(int c) { return isZenkaku(getEastAsianWidth(c)); }
  static constexpr bool isHankaku(UEastAsianWidth width) { return width == U_EA_HALFWIDTH; }
  static bool isHankaku(int c) { return isHankaku(getEastAsianWidth(c)); }
  /// ASCII and half-width kana.
  static constexpr bool isHankakuChar(int c) { return in(c, 0, 0x7F) || isHankakuKana(c); }
  static constexpr bool isHankakuKana(int c) { return in(c, 0xFF61, 0xFF9F); }

  // Japanese line breaking and vertical setting

  /// Whether a line must not begin with `c`.
  static bool isNonStarterJIS(int c);
  static bool isSymbolJIS(int c);
  /// Whether a line must not break between the two.
  static bool isInseparableChar(int c1, int c2);
  /// Whether `c` lies on its side in vertical text.
  static bool isNoVerticalChar(int c);

  // Conversions. A character without a counterpart is returned as it is. The string forms change
  // their argument and return a copy of it.

  /// Printable ASCII to full-width.
  static char16_t toZenkaku(char16_t c);
  static UnicodeString toZenkaku(UnicodeString& text);
  /// Half-width kana to full-width.
  static char16_t toZenkakuKana(char16_t c);
  static UnicodeString toZenkakuKana(UnicodeString& text);
  /// Small kana to full-size.
  static char16_t toFullsizeKana(char16_t c);
  static UnicodeString toFullsizeKana(UnicodeString& text);

private:
  static constexpr bool in(int c, int lowest, int highest) { return c >= lowest && c <= highest; }
};

}  // namespace DAZodadeNS
