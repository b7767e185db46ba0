/*
 * Builds ICU locales from language tags and codes, and reads their parts back as text.
 * Constructors that take text first pass the language through a table that swaps a leading
 * bibliographic code for the terminology code, and only then give it to icu::Locale. The getters
 * convert what ICU reports, and the two string forms join a language and a country with a hyphen.
 * Ordering compares a key made of the locale's parts.
 */
#include "dazodade/values/lang.h"

#include <string_view>
#include <tuple>
#include <utility>

#include "dazodade/foundation/char.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

constexpr std::u16string_view kNone = u"none";
constexpr int kCodeLength = 3;

// ICU knows the terminology codes of ISO 639-2, but not the bibliographic ones.
constexpr struct {
  std::u16string_view bibliographic, terminology;
} kCodes[] = {
    {kNone, u""},     {u"alb", u"sqi"}, {u"arm", u"hye"}, {u"baq", u"eus"}, {u"bur", u"mya"},
    {u"chi", u"zho"}, {u"scr", u"hrv"}, {u"cze", u"ces"}, {u"dut", u"nld"}, {u"fre", u"fra"},
    {u"geo", u"kat"}, {u"ger", u"deu"}, {u"gre", u"ell"}, {u"ice", u"isl"}, {u"jav", u"jaw"},
    {u"mac", u"mkd"}, {u"may", u"msa"}, {u"mao", u"mri"}, {u"per", u"fas"}, {u"rum", u"ron"},
    {u"scc", u"srp"}, {u"slo", u"slk"}, {u"tib", u"bod"}, {u"wel", u"cym"},
};

// Swaps only the code and keeps the rest of the tag: "ger-AT" becomes "deu-AT". The comparison is
// exact, so codes in upper case pass unchanged.
ZRCStr terminologyForm(const UnicodeString& tag) {
  std::u16string_view code = toView(tag);
  // A letter in fourth place means that the tag does not begin with a three-letter code, so it is
  // compared whole. That keeps "german" from matching "ger", and lets the four letters of kNone
  // match.
  if (!ZRChar::isAsciiLetter(tag.charAt(kCodeLength))) code = code.substr(0, kCodeLength);
  for (const auto& [bibliographic, terminology] : kCodes) {
    if (code == bibliographic)
      return toUnicodeString(terminology) + tag.tempSubString(static_cast<int32_t>(code.size()));
  }
  return tag;
}

UnicodeString withCountry(UnicodeString language, const UnicodeString& country) {
  if (!country.isEmpty()) language.append(u'-').append(country);
  return language;
}

// The whole name comes last, so that only equal locales are equivalent: a set keyed by languages
// keeps "sr", "sr-Latn" and "sr-Cyrl" apart.
std::tuple<std::string_view, std::string_view, std::string_view, std::string_view> sortKey(
    const icu::Locale& locale) {
  // The views point into the locale's own storage, so a key must not outlive the locale it was
  // made from.
  return {locale.getLanguage(), locale.getCountry(), locale.getScript(), locale.getName()};
}

}  // namespace

ZRLang::ZRLang() : icu::Locale(icu::Locale::getRoot()) {}

ZRLang::ZRLang(const UnicodeString& tag) : icu::Locale(terminologyForm(tag).c_str()) {}

ZRLang::ZRLang(const char* tag) : ZRLang(static_cast<const UnicodeString&>(ZRCStr(tag))) {}

// kNone is accepted in either place: terminologyForm() handles it for the language, and the
// comparison here for the country.
ZRLang::ZRLang(const UnicodeString& languageCode, const UnicodeString& countryCode)
    : icu::Locale(terminologyForm(languageCode).c_str(),
                  toView(countryCode) == kNone ? "" : ZRCStr(countryCode).c_str()) {}

ZRLang::ZRLang(icu::Locale locale) : icu::Locale(std::move(locale)) {}

ZRLang ZRLang::getDefaultLocale() {
  return icu::Locale::getDefault();
}

// Compares languages only, so the country of the default locale does not matter.
bool ZRLang::isDefaultLocaleJapanese() {
  return std::string_view(icu::Locale::getDefault().getISO3Language()) ==
         icu::Locale::getJapanese().getISO3Language();
}

bool ZRLang::operator<(const ZRLang& other) const {
  return sortKey(*this) < sortKey(other);
}

UnicodeString ZRLang::getLanguage() const {
  return fromUtf8(getLocale().getLanguage());
}

UnicodeString ZRLang::getCountry() const {
  return fromUtf8(getLocale().getCountry());
}

UnicodeString ZRLang::getISO3Language() const {
  return fromUtf8(getLocale().getISO3Language());
}

UnicodeString ZRLang::getISO3Country() const {
  return fromUtf8(getLocale().getISO3Country());
}

UnicodeString ZRLang::toString() const {
  return withCountry(getLanguage(), getCountry());
}

UnicodeString ZRLang::toISO3String() const {
  return withCountry(getISO3Language(), getCountry());
}

}  // namespace DAZodadeNS
