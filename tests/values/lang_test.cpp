#include "dazodade/values/lang.h"

#include <set>

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

TEST(Lang, EveryCodeOfALanguageGivesTheSameOne) {
  const struct {
    ZRLang lang;
    UnicodeString text, iso3;
  } cases[] = {
      {"ger", u"de", u"deu"},
      {ZRLang(u"ger-CH"), u"de-CH", u"deu-CH"},
      {"deu_CH", u"de-CH", u"deu-CH"},
      {{u"fre", u"none"}, u"fr", u"fra"},
      {{u"chi", u"TW"}, u"zh-TW", u"zho-TW"},
      {NAME_JPN, u"ja", u"jpn"},
      {"gerX", u"gerx", u""},
      {"jav", u"jw", u"jaw"},
  };
  for (const auto& [lang, text, iso3] : cases) {
    EXPECT_EQ(lang.toString(), text);
    EXPECT_EQ(lang.toISO3String(), iso3);
  }
  EXPECT_EQ(ZRLang("ja").getLanguageName(), NAME_JPN);
  EXPECT_EQ(ZRLang("de-CH").getISO3Country(), u"CHE");
  EXPECT_EQ(ZRLang("de-CH").getLCID(), 0x807u);
  EXPECT_TRUE(ZRLang("chi-TW").toScript().isTC());
}

TEST(Lang, TheNullLanguageIsNotTheDefaultOne) {
  const icu::Locale previous;
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale::getJapan(), status);
  EXPECT_TRUE(ZRLang::isDefaultLocaleJapanese());
  EXPECT_EQ(ZRLang::getDefaultLocale().toString(), u"ja-JP");
  for (const ZRLang& lang : {ZRLang(), ZRLang(NAME_NONE), ZRLang("none"), ZRLang(nullptr)})
    EXPECT_TRUE(lang.isNullLang() && lang == ZRLang());
  icu::Locale::setDefault(previous, status);
}

TEST(Lang, IsTheLocaleItself) {
  const ZRLang turkish(u"tr-TR");
  EXPECT_EQ(&turkish.getLocale(), &turkish);
  EXPECT_EQ(UnicodeString(u"i").toUpper(turkish), u"\u0130");
  const icu::Locale& locale = ZRLang(u"ger-CH");
  EXPECT_STREQ(locale.getName(), "de_CH");
  const icu::Locale german("de");
  EXPECT_TRUE(ZRLang("ger") == german && german == ZRLang("ger") && german != ZRLang("de-CH"));
}

TEST(Lang, OrderIsByLanguageThenCountryThenTheRest) {
  // In order; each is unequal to the others under both == and <.
  const ZRLang langs[] = {"de",      "de_CH",   "de_CH_1901", "en",         "sr",
                          "sr-Cyrl", "sr-Latn", "sr-RS",      "sr-Cyrl-RS", "sr-Latn-RS"};
  for (const ZRLang& a : langs) {
    for (const ZRLang& b : langs) {
      const bool before = &a < &b;
      EXPECT_EQ(a < b, before) << a.getName() << " < " << b.getName();
      EXPECT_EQ(a == b, &a == &b) << a.getName() << " == " << b.getName();
    }
  }
  EXPECT_EQ(std::set<ZRLang>(std::begin(langs), std::end(langs)).size(), std::size(langs));
}

TEST(Script, ComesFromTextOrFromAName) {
  const struct {
    UnicodeString text;
    int fromText, fromName;
  } cases[] = {
      {u"", -2, -1},        {u"auto", -2, -2}, {u"none", -3, -3},
      {u"Math", -11, -11},  {u"Latn", 25, 25}, {u"Cyrillic", 8, 8},
      {u"Hang", 18, 18},    {u"Hant", 74, 74}, {u"ja-JP", 105, 105},
      {u"kor", 119, 119},   {u"zh", 73, 73},   {u"chi-HK", 74, 74},
      {u"zho-TWN", 74, 74}, {u"ru", 8, 8},     {u"no such thing", -1, -1},
  };
  for (const auto& [text, fromText, fromName] : cases) {
    EXPECT_EQ(ZRScript(text).getUScriptCode(), fromText) << text;
    EXPECT_EQ(ZRScript(ZRName(text)).getUScriptCode(), fromName) << text;
  }
  EXPECT_EQ(ZRScript(NAME_SCRIPT_LATF), USCRIPT_LATIN);
}

TEST(Script, HasACodeANameAndALetter) {
  const struct {
    ZRScript script;
    UnicodeString code, name;
    char16_t letter;
  } cases[] = {
      {USCRIPT_KOREAN, u"Hang", u"Kore", u'가'},
      {USCRIPT_INHERITED, u"Qaai", u"Inherited", u'A'},
      {USCRIPT_BENGALI, u"Beng", u"Bengali", u'A'},
      {ZRScript::SCRIPT_MATH, u"Math", u"Math", u'A'},
      {ZRScript::SCRIPT_AUTO, u"", u"", u'A'},
      {static_cast<UScriptCode>(255), u"", u"", u'A'},
  };
  for (const auto& [script, code, name, letter] : cases) {
    EXPECT_EQ(script.toString(), code);
    EXPECT_EQ(script.getScriptName(), name);
    EXPECT_EQ(script.getA(), letter);
  }
}

TEST(Script, OfATextIsItsFirstOtherThanLatin) {
  const std::pair<UnicodeString, int> cases[] = {
      {u"123", 0}, {u"1µ", 25}, {u"abc日本あ", 17}, {u"x\u0301∑α", -11},
      {u"𝐀", -11}, {u"ー", 54}, {u"\u060C", 2},     {u"\u0964", 10},
  };
  for (const auto& [text, code] : cases)
    EXPECT_EQ(ZRScript::getScriptFromText(text).getUScriptCode(), code) << text;
}

TEST(Script, AnswersTheQuestionsOfLineLayout) {
  const ZRScript latin(USCRIPT_LATIN), korean(USCRIPT_KOREAN), japanese(USCRIPT_JAPANESE);
  EXPECT_TRUE(latin.isCJKJustify(true) && japanese.isCJKJustify(false));
  EXPECT_FALSE(latin.isCJKJustify(false) || korean.isCJKJustify(true));
  EXPECT_TRUE(latin.isZenkakuScript(u'あ') && korean.isZenkakuScript(u'±'));
  EXPECT_FALSE(latin.isZenkakuScript(u'±') || japanese.isZenkakuScript(u'é'));
}

}  // namespace
}  // namespace DAZodadeNS
