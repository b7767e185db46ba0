#include "dazodade/foundation/char.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

struct Range {
  int first;
  int last;
};

// Every set below is in ascending order.

constexpr int kHyphens[] = {'-', 0x00AD, 0x2010, 0x2011};

constexpr int kBullets[] = {
    0x2022, 0x2023, 0x2043, 0x204C, 0x204D, 0x2219, 0x25D8,
    0x25E6, 0x2619, 0x2765, 0x2767, 0x29BE, 0x29BF,
};

constexpr int kHalfBeyondLatin1[] = {
    0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6, 0x02DC,
    0x2010, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020,
    0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122,
};

// Dashes and leaders, which come in runs.
constexpr int kRepeatedMarks[] = {0x2014, 0x2015, 0x2024, 0x2025, 0x2026};

constexpr Range kNonStartersJIS[] = {
    {0x3005, 0x3005}, {0x3041, 0x3041}, {0x3043, 0x3043}, {0x3045, 0x3045}, {0x3047, 0x3047},
    {0x3049, 0x3049}, {0x3063, 0x3063}, {0x3083, 0x3083}, {0x3085, 0x3085}, {0x3087, 0x3087},
    {0x308E, 0x308E}, {0x3095, 0x3096}, {0x309D, 0x309E}, {0x30A1, 0x30A1}, {0x30A3, 0x30A3},
    {0x30A5, 0x30A5}, {0x30A7, 0x30A7}, {0x30A9, 0x30A9}, {0x30C3, 0x30C3}, {0x30E3, 0x30E3},
    {0x30E5, 0x30E5}, {0x30E7, 0x30E7}, {0x30EE, 0x30EE}, {0x30F5, 0x30F6}, {0x30FC, 0x30FE},
    {0x31F0, 0x31FF}, {0xFF67, 0xFF70},
};

constexpr Range kSymbolsJIS[] = {
    {0x00A7, 0x00A8}, {0x00B0, 0x00B1}, {0x00B4, 0x00B4}, {0x00B6, 0x00B6}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x2010, 0x2010}, {0x2015, 0x2015}, {0x2018, 0x2019}, {0x201C, 0x201D},
    {0x2020, 0x2021}, {0x2025, 0x2026}, {0x2030, 0x2030}, {0x2032, 0x2033}, {0x203B, 0x203B},
    {0x2103, 0x2103}, {0x2116, 0x2116}, {0x2121, 0x2121}, {0x212B, 0x212B}, {0x2160, 0x2169},
    {0x2190, 0x2193}, {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x2200, 0x2200}, {0x2202, 0x2203},
    {0x2207, 0x2208}, {0x220B, 0x220B}, {0x2211, 0x2211}, {0x221A, 0x221A}, {0x221D, 0x2220},
    {0x2225, 0x2225}, {0x2227, 0x222C}, {0x222E, 0x222E}, {0x2234, 0x2235}, {0x223D, 0x223D},
    {0x2252, 0x2252}, {0x2260, 0x2261}, {0x2266, 0x2267}, {0x226A, 0x226B}, {0x2282, 0x2283},
    {0x2286, 0x2287}, {0x22A5, 0x22A5}, {0x22BF, 0x22BF}, {0x2312, 0x2312}, {0x2460, 0x2473},
    {0x25A0, 0x25A1}, {0x25B2, 0x25B3}, {0x25BC, 0x25BD}, {0x25C6, 0x25C7}, {0x25CB, 0x25CB},
    {0x25CE, 0x25CF}, {0x25EF, 0x25EF}, {0x2605, 0x2606}, {0x2640, 0x2640}, {0x2642, 0x2642},
    {0x266A, 0x266A}, {0x266D, 0x266D}, {0x266F, 0x266F},
};

constexpr char16_t kFirstHankakuKana = 0xFF61;
// The compatibility mappings from there on, but with the spacing forms of the two sound marks.
constexpr std::u16string_view kZenkakuKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソ"
    u"タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
static_assert(kZenkakuKana.size() == 63);

constexpr std::u16string_view kSmallKana =
    u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ";
constexpr std::u16string_view kFullsizeKana =
    u"あいうえおつやゆよわかけアイウエオツヤユヨワカケクシストヌハヒフヘホムラリルレロ";
static_assert(kSmallKana.size() == kFullsizeKana.size());

bool contains(std::span<const int> set, int c) {
  return std::binary_search(set.begin(), set.end(), c);
}

bool contains(std::span<const Range> set, int c) {
  const auto range =
      std::partition_point(set.begin(), set.end(), [c](const Range& r) { return r.last < c; });
  return range != set.end() && range->first <= c;
}

bool hasCategory(int c, uint32_t categoryMask) {
  return (U_MASK(ZRChar::getCategory(c)) & categoryMask) != 0;
}

UnicodeString convertInPlace(UnicodeString& text, char16_t (*convert)(char16_t)) {
  for (int32_t i = 0; i < text.length(); ++i) text.setCharAt(i, convert(text[i]));
  return text;
}

}  // namespace

bool ZRChar::isWhitespace(const UnicodeString& text) {
  return !text.isEmpty() && isEmptyOrWhitespace(text);
}

bool ZRChar::isEmptyOrWhitespace(const UnicodeString& text) {
  const std::u16string_view units = toView(text);
  return std::all_of(units.begin(), units.end(), [](char16_t c) { return isWhitespace(c); });
}

bool ZRChar::isMIMETokenChar(int c) {
  constexpr std::string_view kSpecials = R"(()<>@,;:\"/[]?=)";
  return in(c, '!', '~') && kSpecials.find(static_cast<char>(c)) == std::string_view::npos;
}

bool ZRChar::isHyphen(int c) {
  return contains(kHyphens, c);
}

bool ZRChar::isBullet(int c) {
  return contains(kBullets, c);
}

bool ZRChar::isHalf(int c) {
  return in(c, 0, 0xFF) || contains(kHalfBeyondLatin1, c);
}

UCharCategory ZRChar::getCategory(int c) {
  return static_cast<UCharCategory>(u_getIntPropertyValue(c, UCHAR_GENERAL_CATEGORY));
}

ULineBreak ZRChar::getLineBreak(int c) {
  return static_cast<ULineBreak>(u_getIntPropertyValue(c, UCHAR_LINE_BREAK));
}

UEastAsianWidth ZRChar::getEastAsianWidth(int c) {
  return static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
}

bool ZRChar::isAlphabetic(int c) {
  return u_isUAlphabetic(c);
}

bool ZRChar::isUndefined(int c) {
  return !u_isdefined(c);
}

bool ZRChar::isLetter(int c) {
  return hasCategory(c, U_GC_L_MASK);
}

bool ZRChar::isPunct(int c) {
  return c == u'～' || isPunct(getCategory(c));
}

bool ZRChar::isPunct(UCharCategory category) {
  return category < U_CHAR_CATEGORY_COUNT && (U_MASK(category) & U_GC_P_MASK) != 0;
}

bool ZRChar::isSymbol(int c) {
  return hasCategory(c, U_GC_S_MASK);
}

bool ZRChar::isGraphemeCluster(int c) {
  return !hasCategory(c, U_GC_M_MASK | U_GC_CC_MASK | U_GC_CF_MASK);
}

bool ZRChar::isOpenParenEtc(int c) {
  return isPunct(c) && (getLineBreak(c) == U_LB_OPEN_PUNCTUATION || c == u'‘' || c == u'“');
}

bool ZRChar::isCloseParenEtc(int c) {
  if (!isPunct(c)) return false;
  // Unicode 5.2 moved ')' and ']' into a class of their own.
  const ULineBreak lineBreak = getLineBreak(c);
  return lineBreak == U_LB_CLOSE_PUNCTUATION || lineBreak == U_LB_CLOSE_PARENTHESIS || c == u'’' ||
         c == u'”';
}

bool ZRChar::isHalfPunct(int c) {
  return isOpenParenEtc(c) || isCloseParenEtc(c) || isZenkakuMidDotEtc(c);
}

bool ZRChar::isNonStarterJIS(int c) {
  return contains(kNonStartersJIS, c);
}

bool ZRChar::isSymbolJIS(int c) {
  return contains(kSymbolsJIS, c);
}

bool ZRChar::isInseparableChar(int c1, int c2) {
  // The two halves of the vertical kana repeat mark.
  if (c1 == u'〳' || c1 == u'〴') return c2 == u'〵';
  return c1 == c2 && contains(kRepeatedMarks, c1);
}

bool ZRChar::isNoVerticalChar(int c) {
  const bool isPunctuationOrLetterlike = in(c, 0x2000, 0x206F) || in(c, 0x2100, 0x214F);
  return isPunctuationOrLetterlike ? !isSymbolJIS(c) : in(c, 0, 0x1FFF) || in(c, 0xFF60, 0xFF9F);
}

char16_t ZRChar::toZenkaku(char16_t c) {
  return in(c, '!', '~') ? static_cast<char16_t>(c - u'!' + u'！') : c;
}

UnicodeString ZRChar::toZenkaku(UnicodeString& text) {
  return convertInPlace(text, toZenkaku);
}

char16_t ZRChar::toZenkakuKana(char16_t c) {
  return isHankakuKana(c) ? kZenkakuKana[c - kFirstHankakuKana] : c;
}

UnicodeString ZRChar::toZenkakuKana(UnicodeString& text) {
  return convertInPlace(text, toZenkakuKana);
}

char16_t ZRChar::toFullsizeKana(char16_t c) {
  const auto* small = std::lower_bound(kSmallKana.begin(), kSmallKana.end(), c);
  return small != kSmallKana.end() && *small == c ? kFullsizeKana[small - kSmallKana.begin()] : c;
}

UnicodeString ZRChar::toFullsizeKana(UnicodeString& text) {
  return convertInPlace(text, toFullsizeKana);
}

}  // namespace DAZodadeNS
