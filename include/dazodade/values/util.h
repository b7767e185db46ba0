#pragma once

#include <climits>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

class ZRLang;

/// Static helpers for numbers, quoted text, encodings and byte buffers. None of them raises an
/// error or looks at the C locale, and any thread may call them.
///
/// A reader takes NUL-terminated text, and sets `*end`, unless that is null, to where it stopped.
class ZR_API ZRUtil {
public:
  ZRUtil() = delete;

  /// For a host to call before it unloads the library. The tables are constant, so there is nothing
  /// to release.
  static void cleanup() {}

  // Number text

  static UnicodeString toString(int64_t number);
  template <std::integral Integer>
  static UnicodeString toString(Integer number) {
    return toString(static_cast<int64_t>(number));
  }
  /// As "%g", but an exponent has three digits: "1e-005". The rest are "inf", "-inf" and "nan".
  static UnicodeString toString(double number);

  /// Reads blanks, a sign, digits and a fraction, but no exponent. Without a number the result is 0
  /// and `*end` is `text`. `*hasFraction` tells whether there was a decimal point.
  static double parseNumber(const char16_t* text, const char16_t** end = nullptr,
                            bool* hasFraction = nullptr);
  /// Reads blanks and hexadecimal digits, at most `maxDigits` if that is positive. No digits give
  /// 0; a number beyond 32 bits gives 0xFFFFFFFF.
  static uint32_t parseHexNum(const char16_t* text, const char16_t** end = nullptr,
                              int maxDigits = 0);

  // Numbering

  /// `number` as a list or a page shows it. The first run of letters or digits in `format` names
  /// the style by its way of writing one ("1", "001", "a", "I", "あ", "א"), and what stands around
  /// it is copied. Failing that, the first word is a circled form ("①") or a set of symbols
  /// ("*†‡"). A number that the style cannot write comes out in decimal digits.
  ///
  /// Decimal styles are grouped if `groupingSize` is positive. A `lang` without a country may have
  /// an alphabet of its own. The last argument has no effect.
  static UnicodeString formatNumber(int64_t number, const UnicodeString& format,
                                    const UnicodeString& groupingSeparator, int groupingSize,
                                    ZRLang lang, ZRNameEnum letterValue);
  static UnicodeString formatNumber(int64_t number, const UnicodeString& format, ZRLang lang);

  /// Writes each run of ASCII digits in Japanese numerals. In the `mode` NAME_GROUPING 12345 is
  /// 一万二三四五, in NAME_READABLE 一万二千三百四十五, and in any other 一二三四五.
  ///
  /// `digitStyle` is NAME_KANJI, NAME_LATIN for full-width digits, or a name whose characters
  /// replace the digits from zero up. Those of `units` replace 十, 百, 千, 万, 億 and so on. The
  /// last argument has no effect.
  static UnicodeString convertKansuji(const UnicodeString& text, ZRName mode, ZRName digitStyle,
                                      const UnicodeString& units = ZREmptyString::EMPTY_VALUE,
                                      const UnicodeString& reserved = ZREmptyString::EMPTY_VALUE);
  static UnicodeString convertKansuji(int64_t number, ZRName mode, ZRName digitStyle,
                                      const UnicodeString& units = ZREmptyString::EMPTY_VALUE,
                                      const UnicodeString& reserved = ZREmptyString::EMPTY_VALUE);

  // Quoting

  /// A set of bits. In writing, the highest of the last three is the only one that counts.
  enum QuoteMode : uint32_t {
    QUOTE_NONE = 0,
    QUOTE_DOUBLE = 1,
    QUOTE_SINGLE = 2,
    /// Writes double quotes, unless the text holds one and no apostrophe. Reads either.
    QUOTE_EITHER = QUOTE_DOUBLE | QUOTE_SINGLE,
    /// The quote character written twice stands for one.
    QUOTE_DOUBLING = 4,
    /// The backslash escapes of CSS.
    QUOTE_CSS_ESCAPES = 8,
    /// A backslash, 'u' and four hexadecimal digits for all but harmless ASCII.
    QUOTE_UNICODE_ESCAPES = 16,
  };
  friend constexpr QuoteMode operator|(QuoteMode a, QuoteMode b) {
    return static_cast<QuoteMode>(uint32_t{a} | uint32_t{b});
  }

  static UnicodeString quoteString(const UnicodeString& text, QuoteMode mode);
  /// Reads blanks and one quoted string; in a mode without quotes, all of `text`. If the opening or
  /// the closing quote is missing the result is bogus, and `*end` is `text`.
  static UnicodeString parseString(const char16_t* text, const char16_t** end, QuoteMode mode);
  /// The string that the whole of `text`, trimmed, stands for; bogus if there is none.
  static UnicodeString unquoteString(const UnicodeString& text, QuoteMode mode);

  /// url("...").
  static UnicodeString quoteUri(const UnicodeString& uri);
  /// The normalised URI for a URI or a local path, with or without url() and quotes around it.
  static UnicodeString unquoteUri(const UnicodeString& text);

  // Base64 (RFC 4648)

  /// All that can still be read from `in`, without line breaks. `sizeHint` is the number of bytes
  /// to reserve room for.
  static UnicodeString encodeBase64(std::istream& in, int sizeHint = 0);
  /// The same as a data: URI. `mediaType` and `parameters` ("charset=UTF-8") go in unchecked.
  static UnicodeString encodeBase64(std::istream& in, int sizeHint, const UnicodeString& mediaType,
                                    const UnicodeString& parameters = ZREmptyString::EMPTY_VALUE);
  /// Skips whatever is not in the alphabet, and stops at the first '='.
  static void decodeBase64(const char16_t* text, int length, std::ostream& out);

  // Encoding names

  /// The library's own name for an encoding, whatever the case and punctuation of `name`; `name`
  /// itself if it is no known alias. "UTF-16" gives "ISO-10646-UCS-2".
  static UnicodeString getCanonicalEncoding(const UnicodeString& name);
  /// The IANA name, or the empty string. No name means UTF-8; no byte order means little-endian.
  static UnicodeString getStandardEncoding(const UnicodeString& name);

  // Compression. Each writes all that it can, and is false if the data is corrupt or cut short or
  // `out` has failed. Bytes after the end of compressed data are ignored.

  /// Data in the zlib wrapper (RFC 1950).
  static bool inflate(std::ostream& out, const void* data, size_t length);
  /// Raw deflate data (RFC 1951).
  static bool inflate2(std::ostream& out, const void* data, size_t length);
  /// Writes the zlib wrapper, at the highest level.
  static bool deflate(std::ostream& out, const void* data, size_t length);

  // Floating point

  /// Halves round away from zero. NaN, and a number that no int holds, give the smallest int.
  static constexpr int roundToInteger(double x) { return cut(x < 0 ? x - 0.5 : x + 0.5); }
  static constexpr int roundToInteger(float x) { return cut(x < 0 ? x - 0.5f : x + 0.5f); }

  static constexpr double getNaN() { return std::numeric_limits<double>::quiet_NaN(); }
  static constexpr float getNaNf() { return std::numeric_limits<float>::quiet_NaN(); }
  static bool isNaN(double x) { return std::isnan(x); }
  static bool isNaN(float x) { return std::isnan(x); }

  // Bits. Each fetchBitN() gives item `index` of an array of N-bit items that are packed without
  // gaps, most significant bit first.

  static uint32_t fetchBit1(const uint8_t* bytes, int index) { return item<1>(bytes, index); }
  static uint32_t fetchBit2(const uint8_t* bytes, int index) { return item<2>(bytes, index); }
  static uint32_t fetchBit4(const uint8_t* bytes, int index) { return item<4>(bytes, index); }
  static uint32_t fetchBit8(const uint8_t* bytes, int index) { return item<8>(bytes, index); }
  static uint32_t fetchBit12(const uint8_t* bytes, int index) { return item<12>(bytes, index); }
  static uint32_t fetchBit16(const uint8_t* bytes, int index) { return item<16>(bytes, index); }
  static uint32_t fetchBit24(const uint8_t* bytes, int index) { return item<24>(bytes, index); }
  static uint32_t fetchBit32(const uint8_t* bytes, int index) { return item<32>(bytes, index); }

  /// In bit_iterator.h.
  class BitIterator;

private:
  static constexpr int cut(double x) {
    using Limits = std::numeric_limits<int>;
    return x >= Limits::min() && x < Limits::max() + 1.0 ? static_cast<int>(x) : Limits::min();
  }

  /// Reads just the bytes that hold the field.
  static uint32_t bitField(const uint8_t* bytes, int64_t position, int width) {
    const int span = static_cast<int>(position & (CHAR_BIT - 1)) + width;
    const uint8_t* first = bytes + (position >> 3);
    uint64_t bits = 0;
    for (int i = 0; i * CHAR_BIT < span; ++i) bits = bits << CHAR_BIT | first[i];
    return static_cast<uint32_t>(bits >> (-span & (CHAR_BIT - 1)) & ((uint64_t{1} << width) - 1));
  }
  template <int kWidth>
  static uint32_t item(const uint8_t* bytes, int index) {
    return bitField(bytes, int64_t{index} * kWidth, kWidth);
  }
};

}  // namespace DAZodadeNS
