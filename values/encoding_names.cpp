// ZRUtil: one name for each character encoding.

#include <algorithm>
#include <array>
#include <span>

#include <unicode/ucnv.h>

#include "dazodade/foundation/char.h"
#include "dazodade/foundation/name_table.h"
#include "dazodade/values/util.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

// The ASCII letters, in upper case, and the digits of a name, without the zeros that lead a number.
class AliasKey {
public:
  // Implicit on purpose, so that the string literals in kAliases convert to keys.
  constexpr AliasKey(const char16_t* name) : AliasKey(std::u16string_view(name)) {}
  // Punctuation and spaces are dropped, but they still end a number, because `inNumber` is cleared
  // on them. "latin-01" gives LATIN1: the hyphen clears `inNumber`, the 0 is skipped since a digit
  // follows, and the 1 is added.
  constexpr explicit AliasKey(std::u16string_view name) {
    bool inNumber = false;
    for (size_t i = 0; i < name.size(); ++i) {
      const char16_t c = name[i];
      const bool digitFollows = i + 1 < name.size() && ZRChar::isAsciiDigit(name[i + 1]);
      // A zero inside a number stays, as in 10, and so does a zero that stands alone. Skipping
      // leaves `inNumber` false, so a whole row of leading zeros goes.
      if (c == '0' && !inNumber && digitFollows) continue;
      inNumber = ZRChar::isAsciiDigit(c);
      if (inNumber || ZRChar::isAsciiLetter(c)) add(toAsciiUpper(c));
    }
  }

  bool operator==(const AliasKey& other) const = default;
  /// Whether the key fills its room, and so may have been cut. No alias does, so a key that was cut
  /// equals none.
  constexpr bool isFull() const { return length_ == letters_.size(); }

private:
  // Must exceed the longest alias key, because a key of exactly this length counts as full.
  // ISO_8859-10:1992, for one, takes 13 places.
  static constexpr size_t kRoom = 16;

  constexpr void add(char16_t c) {
    // Characters beyond the room are dropped without a sign other than isFull().
    if (!isFull()) letters_[length_++] = static_cast<char>(c);
  }

  size_t length_ = 0;
  std::array<char, kRoom> letters_{};
};

struct Alias {
  AliasKey key;
  ZRNameEnum canonical;
};

// Entries are compared as keys, so one spelling covers its variants in case and punctuation:
// "utf8" and "Utf_8" both meet the UTF-8 entry. Different encodings may share a canonical name, as
// GB2312 and GBK do. The first entry that matches wins.
constexpr Alias kAliases[] = {
    {u"UTF-8", NAME_UTF_8},
    {u"UNICODE", NAME_ISO_10646_UCS_2},
    {u"UTF-16", NAME_ISO_10646_UCS_2},
    {u"ISO-10646-UCS-2", NAME_ISO_10646_UCS_2},
    {u"UCS-2", NAME_ISO_10646_UCS_2},
    {u"UTF-16BE", NAME_UTF_16BE},
    {u"UTF-16LE", NAME_UTF_16LE},
    {u"UTF-32", NAME_ISO_10646_UCS_4},
    {u"ISO-10646-UCS-4", NAME_ISO_10646_UCS_4},
    {u"UCS-4", NAME_ISO_10646_UCS_4},
    {u"US-ASCII", NAME_US_ASCII},
    {u"ASCII", NAME_US_ASCII},
    {u"ISO646-US", NAME_US_ASCII},
    {u"ISO_646.IRV", NAME_US_ASCII},
    {u"ISO_646.IRV:1991", NAME_US_ASCII},
    {u"ANSI_X3.4", NAME_US_ASCII},
    {u"ANSI_X3.4:1968", NAME_US_ASCII},
    {u"ANSI_X3.4:1986", NAME_US_ASCII},
    {u"ISO-8859-1", NAME_ISO_8859_1},
    {u"ISO-8859-1:1987", NAME_ISO_8859_1},
    {u"LATIN1", NAME_ISO_8859_1},
    {u"ISO-8859-2", NAME_ISO_8859_2},
    {u"ISO_8859-2:1987", NAME_ISO_8859_2},
    {u"LATIN2", NAME_ISO_8859_2},
    {u"ISO-8859-3", NAME_ISO_8859_3},
    {u"ISO_8859-3:1988", NAME_ISO_8859_3},
    {u"LATIN3", NAME_ISO_8859_3},
    {u"ISO-8859-4", NAME_ISO_8859_4},
    {u"ISO_8859-4:1988", NAME_ISO_8859_4},
    {u"LATIN4", NAME_ISO_8859_4},
    {u"ISO-8859-5", NAME_ISO_8859_5},
    {u"ISO_8859-5:1988", NAME_ISO_8859_5},
    {u"CYRILLIC", NAME_ISO_8859_5},
    {u"ISO-8859-6", NAME_ISO_8859_6},
    {u"ISO_8859-6:1987", NAME_ISO_8859_6},
    {u"ARABIC", NAME_ISO_8859_6},
    {u"ISO-8859-7", NAME_ISO_8859_7},
    {u"ISO_8859-7:1987", NAME_ISO_8859_7},
    {u"GREEK", NAME_ISO_8859_7},
    {u"ISO-8859-8", NAME_ISO_8859_8},
    {u"ISO_8859-8:1988", NAME_ISO_8859_8},
    {u"HEBREW", NAME_ISO_8859_8},
    {u"ISO-8859-9", NAME_ISO_8859_9},
    {u"ISO_8859-9:1989", NAME_ISO_8859_9},
    {u"LATIN5", NAME_ISO_8859_9},
    {u"ISO-8859-10", NAME_ISO_8859_10},
    {u"ISO_8859-10:1992", NAME_ISO_8859_10},
    {u"LATIN6", NAME_ISO_8859_10},
    {u"ISO-8859-13", NAME_ISO_8859_13},
    {u"ISO-8859-14", NAME_ISO_8859_14},
    {u"ISO_8859-14:1998", NAME_ISO_8859_14},
    {u"LATIN8", NAME_ISO_8859_14},
    {u"ISO-8859-15", NAME_ISO_8859_15},
    {u"LATIN-9", NAME_ISO_8859_15},
    {u"ISO-8859-16", NAME_ISO_8859_16},
    {u"ISO_8859-16:2001", NAME_ISO_8859_16},
    {u"LATIN10", NAME_ISO_8859_16},
    {u"SHIFT_JIS", NAME_WINDOWS31J},
    {u"WINDOWS31J", NAME_WINDOWS31J},
    {u"EUC-JP", NAME_EUC_JP},
    {u"ISO-2022-JP", NAME_ISO_2022_JP},
    {u"KS_C_5601-1987", NAME_KOREAN_KSC},
    {u"KOREAN", NAME_KOREAN_KSC},
    {u"KOREANKSC", NAME_KOREAN_KSC},
    {u"ISO-IR-149", NAME_KOREAN_KSC},
    {u"GBK", NAME_CHINESE_GBK},
    {u"CHINESEGBK", NAME_CHINESE_GBK},
    {u"GB2312", NAME_CHINESE_GBK},
    {u"BIG5", NAME_CHINESE_BIG5},
    {u"CHINESEBIG5", NAME_CHINESE_BIG5},
};

// Upholds the rule of isFull() at compile time. An alias that filled the room would stop the
// build, instead of matching longer names that were cut to the same characters.
static_assert(std::ranges::none_of(kAliases,
                                   [](const Alias& alias) { return alias.key.isFull(); }));

struct Redirection {
  ZRNameEnum from;
  ZRNameEnum to;
};

// Applied to the name before ICU is asked. The comparison is exact, so getStandardEncoding() must
// trim and upper-case the name first.
constexpr Redirection kNamesUnknownToIcu[] = {
    {EMPTY_NAME, NAME_UTF_8},
    {NAME_ANSI_X3_4, NAME_ANSI_X3_4_1968},
    {NAME_CHINESEBIG5, NAME_BIG5},
    {NAME_CHINESEGBK, NAME_GBK},
    {NAME_ISO_646_IRV, NAME_ISO_646_IRV_1991},
    {NAME_KOREANKSC, NAME_KS_C_5601_1987},
};

// Applied to the answer of ICU: a name that leaves the byte order open is narrowed to
// little-endian, so UTF-16 comes back as UTF-16LE.
constexpr Redirection kDefaultByteOrders[] = {
    {NAME_UTF_16, NAME_UTF_16LE},
    {NAME_UTF_32, NAME_UTF_32LE},
};

// Makes one replacement at most. The result is not looked up again, so entries do not chain, and a
// name that is not listed comes back unchanged.
UnicodeString redirected(const UnicodeString& name, std::span<const Redirection> redirections) {
  for (const auto& [from, to] : redirections)
    if (name == ZRNameTable::getBuiltinNameString(from))
      return ZRNameTable::getBuiltinNameString(to);
  return name;
}

}  // namespace

// A name that matches no alias is returned exactly as it was given, so the result does not tell
// whether the encoding is known.
UnicodeString ZRUtil::getCanonicalEncoding(const UnicodeString& name) {
  const AliasKey key(toView(name));
  for (const Alias& alias : kAliases)
    if (alias.key == key) return ZRNameTable::getBuiltinNameString(alias.canonical);
  return name;
}

// The name passes through two tables with ICU between them: kNamesUnknownToIcu on the way in and
// kDefaultByteOrders on the way out. In contrast to getCanonicalEncoding(), an unknown name gives
// an empty string.
UnicodeString ZRUtil::getStandardEncoding(const UnicodeString& name) {
  // trim() changes the string it is called on, so it works on a copy of the argument.
  const UnicodeString upper = toUpperCase(toUnicodeString(toView(name)).trim());
  ZRCStr asked = redirected(upper, kNamesUnknownToIcu);
  UErrorCode status = U_ZERO_ERROR;
  // ICU answers null if it does not know the name or has no IANA name for it. The null check below
  // is what turns both cases into the empty string.
  const char* answer = ucnv_getStandardName(asked.c_str(), "IANA", &status);
  return answer ? redirected(fromUtf8(answer), kDefaultByteOrders) : UnicodeString();
}

}  // namespace DAZodadeNS
