#pragma once

#include <concepts>
#include <cstdint>

#include <unicode/locid.h>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/string.h"
#include "dazodade/values/script.h"

namespace DAZodadeNS {

/// The language of a piece of text, with its country.
///
/// A tag may begin with any ISO 639 code, and the language is the shortest code for it: "de", "deu"
/// and "ger" all give "de". An unknown code is kept. "none" is the null language.
///
/// A language is an ICU locale, and serves wherever one is asked for. Its own getLanguage(),
/// getCountry(), getISO3Language() and getISO3Country() give UnicodeStrings; those of the locale
/// stay reachable through getLocale().
class ZR_API ZRLang : public icu::Locale {
public:
  /// A Windows locale identifier.
  using LanguageID = uint32_t;

  /// The null language.
  ZRLang();
  ZRLang(ZRNameEnum tag) : ZRLang(ZRName(tag)) {}
  ZRLang(ZRName tag) : ZRLang(tag.toString()) {}
  /// "de", "de-CH" or "de_CH".
  ZRLang(const UnicodeString& tag);
  /// Null counts as empty.
  ZRLang(const char* tag);
  /// The country "none" is no country.
  ZRLang(const UnicodeString& languageCode, const UnicodeString& countryCode);
  ZRLang(icu::Locale locale);

  static ZRLang getDefaultLocale();
  static bool isDefaultLocaleJapanese();
  /// For a host to call before it unloads the library. There is nothing to release.
  static void cleanup() {}

  bool operator==(const ZRLang& other) const { return getLocale() == other.getLocale(); }
  /// The same equality with a plain locale. Only a locale itself is taken here, so that "ger" or
  /// another tag is still read as a ZRLang.
  template <std::same_as<icu::Locale> Locale>
  bool operator==(const Locale& other) const {
    return getLocale() == other;
  }
  /// By language, then by country, then by script, then by the rest of the locale's name. Only
  /// equal languages are equivalent.
  bool operator<(const ZRLang& other) const;

  bool isNullLang() const { return *getLocale().getLanguage() == '\0'; }
  UnicodeString getLanguage() const;
  UnicodeString getCountry() const;
  /// Both are empty for a code that is not known.
  UnicodeString getISO3Language() const;
  UnicodeString getISO3Country() const;
  /// The three-letter code, interned.
  ZRName getLanguageName() const { return getISO3Language(); }
  LanguageID getLCID() const { return getLocale().getLCID(); }
  const icu::Locale& getLocale() const { return *this; }

  /// "de" or "de-CH".
  UnicodeString toString() const;
  /// "deu" or "deu-CH".
  UnicodeString toISO3String() const;
  ZRScript toScript() const { return toISO3String(); }
};

}  // namespace DAZodadeNS
