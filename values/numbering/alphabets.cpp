// The alphabets of list numbering. Documents depend on every letter's place, so even those that a
// dictionary would order differently must stay as they are.

#include "values/numbering/alphabets.h"

#include <span>

namespace DAZodadeNS::numbering {
namespace {

// The fallback for tokens that no language alphabet answers. The token is usually the first
// letter, but Å and å stand for alphabets that begin with A. Kana have two orders each, chosen by
// the token: あ counts あいう, い counts いろは.
constexpr struct {
  char16_t token;
  std::u16string_view letters;
} kFixedAlphabets[] = {
    {u'A', u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {u'a', u"abcdefghijklmnopqrstuvwxyz"},
    {u'Ａ', u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"},
    {u'ａ', u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"},
    {u'Å', u"ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ"},
    {u'å', u"abcdefghijklmnopqrstuvwxyzæøå"},
    {u'Α', u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"},
    {u'α', u"αβγδεζηθικλμνξοπρστυφχψω"},
    {u'А', u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ"},
    {u'а', u"абвгдежзиклмнопрстуфхцчшщыэюя"},
    {u'\u0623', u"أبتثجحخدذرزسشصضطظعغفقكلمنهوي"},
    {u'あ',
     u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわを"
     u"ん"},
    {u'い',
     u"いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえてあさきゆめみしゑひもせ"
     u"す"},
    {u'ア',
     u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲ"
     u"ン"},
    {u'イ',
     u"イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセ"
     u"ス"},
    {u'ｱ', u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ"},
    {u'ｲ', u"ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼﾋﾓｾｽ"},
    {u'ㄱ', u"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ"},
    {u'가', u"가나다라마바사아자차카타파하"},
    {u'甲', kHeavenlyStems},
    {u'子', kEarthlyBranches},
};

// Each letter must be a single UTF-16 unit, because callers index these views and take their size
// as the base for counting. An accented letter written as a base letter and a combining mark would
// count as two. An empty view sends the search on to kFixedAlphabets.
struct LanguageAlphabet {
  std::string_view language;
  std::u16string_view upper, lower;
};

// A letter's position is its number, so adding or moving one renumbers all that follow. Italian
// has no j or k, which makes l the tenth letter, while in Spanish ñ is the fifteenth. German has
// no capitals of its own here, so its A token falls back to the plain A to Z.
constexpr LanguageAlphabet kLatin[] = {
    {"de", u"", u"abcdefghijklmnopqrstuvwxyzß"},
    {"it", u"ABCDEFGHILMNOPQRSTUVZ", u"abcdefghilmnopqrstuvz"},
    {"fi", u"ADEGHIJKLMNOPRSTUVYÄÖ", u"adeghijklmnoprstuvyäö"},
    {"da", u"ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ", u"abcdefghijklmnopqrstuvwxyzæøå"},
    {"no", u"ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ", u"abcdefghijklmnopqrstuvwxyzæøå"},
    {"sv", u"ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ", u"abcdefghijklmnopqrstuvwxyzåäö"},
    {"nl", u"ABCDEFGHIJKLMNOPQRSTUVWXYĲZ", u"abcdefghijklmnopqrstuvwxyĳz"},
    {"hu", u"AÁBCDEÉFGHIÍJKLMNOÓÖŐPRSTUÚÜŰVZ", u"aábcdeéfghiíjklmnoóöőprstuúüűvz"},
    {"et", u"ABCDEFGHIJKLMNOPQRSŠZŽTUVWÕÄÖÜXY", u"abcdefghijklmnopqrsšzžtuvwõäöüxy"},
    {"es", u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ", u"abcdefghijklmnñopqrstuvwxyz"},
    {"pl", u"AĄBCĆDEĘFGHIJKLŁMNŃOÓPRSŚTUWYZŹŻ", u"aąbcćdeęfghijklłmnńoóprsśtuwyzźż"},
    {"cs", u"AÁBCČDĎEÉĚFGHIÍJKLMNŃOÓPQRŘSŚTŤUÚŮVWXYÝZŽ",
     u"aábcčdďeéěfghiíjklmnńoópqrřsśtťuúůvwxyýzž"},
    {"sk", u"AÁÄBCČDĎEÉFGHIÍJKLĹĽMNŃOÓÔPQRSŚTŤUÚVWXYÝZŽ",
     u"aáäbcčdďeéfghiíjklĺľmnńoóôpqrsśtťuúvwxyýzž"},
    {"sl", u"ABCČDEFGHIJKLMNOPRSŚTUVZŽ", u"abcčdefghijklmnoprsśtuvzž"},
    {"lt", u"AĄBCČDEĘĖFGHIĮYJKLMNOPRSŚTUŲŪVZŽ", u"aąbcčdeęėfghiįyjklmnoprsśtuųūvzž"},
    {"tr", u"ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", u"abcçdefgğhıijklmnoöprsştuüvyz"},
    {"is", u"AÁBCDÐEÉFGHIÍJKLMNOÓPRSTUÚVXYÝZÞÆÖ", u"aábcdðeéfghiíjklmnoóprstuúvxyýzþæö"},
    {"eo", u"ABCĈDEFGĜHĤIJĴKLMNOPRSŜTUŬVZ", u"abcĉdefgĝhĥijĵklmnoprsŝtuŭvz"},
    {"ro", u"AĂÂBCDEFGHIÎJKLMNOPRSŞTŢUVXZ", u"aăâbcdefghiîjklmnoprsştţuvxz"},
    {"ga", u"ABCDEFGHILMNOPRSTU", u"abcdefghilmnoprstu"},
    {"lv", u"AĀBCČDEĒFGĢHIĪJKĶLĻMNŅOPRSŠTUŪVZŽ", u"aābcčdeēfgģhiījkķlļmnņoprsštuūvzž"},
    {"sq", u"ABCÇDEËFGHIJKLMNOPQRSTUVXYZ", u"abcçdeëfghijklmnopqrstuvxyz"},
    {"eu", u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ", u"abcdefghijklmnñopqrstuvwxyz"},
    {"mt", u"ABĊDEFĠGHĦIJKLMNOPQRSTUVWXŻZ", u"abċdefġghħijklmnopqrstuvwxżz"},
    {"vi", u"AĂÂBCDĐEÊGHIKLMNOÔƠPQRSTUƯVXY", u"aăâbcdđeêghiklmnoôơpqrstuưvxy"},
};

constexpr LanguageAlphabet kGreek[] = {
    {"el", u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", u"αβγδεζηθικλμνξοπρστυφχψω"},
};

// Reached from the Latin tokens as well as from the Cyrillic ones: for "ru", A and А both count
// with the same letters.
constexpr LanguageAlphabet kCyrillic[] = {
    {"ru", u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ", u"абвгдежзиклмнопрстуфхцчшщыэюя"},
    {"uk", u"АБВГЃДЕЄЖЗИІЇКЛМНОПРСТУФХЦЧШЩЮЯЬ", u"абвгѓдеєжзиіїклмнопрстуфхцчшщюяь"},
    {"bg", u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЪЬЮЯ", u"абвгдежзиклмнопрстуфхцчшщъьюя"},
    {"sr", u"АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ", u"абвгдђежзијклљмнњопрстћуфхцчџш"},
    {"mk", u"АБВГДЃЕЖЗЅИЈКЛЉМНЊОПРСТЌУФХЦЧЏШ", u"абвгдѓежзѕијклљмнњопрстќуфхцчџш"},
    {"be", u"АБВГДЕЖЗІКЛМНОПРСТУФХЦЧШЫЬЭЮЯ", u"абвгдежзіклмнопрстуфхцчшыьэюя"},
    {"tg", u"АБВГДЕЖЗИКЛМНОПРСТУФХЧШЪЬЭЮЯҒӢҚӮҲҶ", u"абвгдежзиклмнопрстуфхчшъьэюяғӣқӯҳҷ"},
    {"uz", u"АБВГДЕЖЗИКЛМНОПРСТУФХЧШЪЭЮЯҚҒҲ", u"абвгдежзиклмнопрстуфхчшъэюяқғҳ"},
};

// The Latin tokens stand for the language's letters in any script; the others for their own only.
// A language that names its script (ISO 15924, as "sr-Latn") takes only the alphabets of that one.
constexpr struct {
  // The Latin tokens have a row for each script. No language stands in more than one of the three
  // tables, so the order of these rows does not affect the result.
  char16_t upper, lower;
  std::span<const LanguageAlphabet> alphabets;
  std::string_view script;
} kLanguageTokens[] = {
    {u'A', u'a', kLatin, "Latn"},
    {u'A', u'a', kGreek, "Grek"},
    {u'A', u'a', kCyrillic, "Cyrl"},
    {u'\u0391', u'\u03B1', kGreek, "Grek"},
    {u'\u0410', u'\u0430', kCyrillic, "Cyrl"},
};

// Goes on to the next row when a table lacks the language. For A and "ru", the Latin and Greek
// tables have no entry and the Cyrillic one answers. The result is empty if no row answers, but
// also if the entry found has no letters for that case.
std::u16string_view findLanguageAlphabet(char16_t letter, const icu::Locale& locale) {
  const std::string_view language = locale.getLanguage();
  const std::string_view script = locale.getScript();
  for (const auto& [upper, lower, alphabets, alphabetScript] : kLanguageTokens) {
    // "sr" has no script and so passes every row, which gives A the Serbian Cyrillic letters.
    // "sr-Latn" passes only the Latin row, where Serbian has no entry, and ends at the fixed A to
    // Z.
    if ((letter != upper && letter != lower) || !(script.empty() || script == alphabetScript))
      continue;
    for (const LanguageAlphabet& alphabet : alphabets)
      if (alphabet.language == language) return letter == upper ? alphabet.upper : alphabet.lower;
  }
  return {};
}

}  // namespace

std::u16string_view findAlphabet(char16_t letter, const ZRLang& lang) {
  const icu::Locale& locale = lang.getLocale();
  // Language alphabets apply only if the locale names no country. With "sv", the token a has å as
  // its 27th letter; with "sv-SE" it takes the fixed alphabet of 26, so that 27 is written aa.
  if (!lang.isNullLang() && *locale.getCountry() == '\0') {
    const std::u16string_view letters = findLanguageAlphabet(letter, locale);
    if (!letters.empty()) return letters;
  }
  // Also reached when the language has no letters for this token. Callers take an empty result to
  // mean that the token names no alphabet.
  for (const auto& [token, letters] : kFixedAlphabets)
    if (token == letter) return letters;
  return {};
}

}  // namespace DAZodadeNS::numbering
