#include "dazodade/values/script.h"

#include <iterator>
#include <string_view>

#include "dazodade/foundation/char.h"
#include "dazodade/values/lang.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

struct KnownScript {
  UScriptCode code;
  ZRNameEnum name;
  char16_t firstLetter;
};

constexpr KnownScript kKnownScripts[] = {
    {ZRScript::SCRIPT_MATH, NAME_MATH_CAP, u'A'},
    {USCRIPT_COMMON, NAME_SCRIPT_ZYYY, u'A'},
    {USCRIPT_INHERITED, NAME_SCRIPT_QAAI, u'A'},
    {USCRIPT_ARABIC, NAME_SCRIPT_ARAB, u'\u0627'},
    {USCRIPT_CYRILLIC, NAME_SCRIPT_CYRL, u'\u0410'},
    {USCRIPT_DEVANAGARI, NAME_SCRIPT_DEVA, u'\u0905'},
    {USCRIPT_GREEK, NAME_SCRIPT_GREK, u'\u0391'},
    {USCRIPT_HAN, NAME_SCRIPT_HANI, u'\u4E9C'},
    {USCRIPT_HANGUL, NAME_SCRIPT_HANG, u'\uAC00'},
    {USCRIPT_HEBREW, NAME_SCRIPT_HEBR, u'\u05D0'},
    {USCRIPT_HIRAGANA, NAME_SCRIPT_HIRA, u'\u3042'},
    {USCRIPT_KATAKANA, NAME_SCRIPT_KANA, u'\u30A2'},
    {USCRIPT_LATIN, NAME_SCRIPT_LATN, u'A'},
    {USCRIPT_THAI, NAME_SCRIPT_THAI, u'\u0E01'},
    {USCRIPT_TIBETAN, NAME_SCRIPT_TIBT, u'\u0F68'},
    {USCRIPT_KATAKANA_OR_HIRAGANA, NAME_SCRIPT_HRKT, u'\u3042'},
    {USCRIPT_SIMPLIFIED_HAN, NAME_SCRIPT_HANS, u'\u4E9C'},
    {USCRIPT_TRADITIONAL_HAN, NAME_SCRIPT_HANT, u'\u4E9C'},
    {USCRIPT_JAPANESE, NAME_SCRIPT_JPAN, u'\u3042'},
    // After Hangul, which is what the name stands for when it is read.
    {USCRIPT_KOREAN, NAME_SCRIPT_HANG, u'\uAC00'},
};

// Where we differ from ICU, which calls many of these Common or Inherited.
constexpr struct {
  int first, last;
  UScriptCode code;
} kOwnRanges[] = {
    {0x00A2, 0x00A5, USCRIPT_LATIN},
    {0x00A7, 0x00AA, USCRIPT_LATIN},
    {0x00AE, 0x00AF, USCRIPT_LATIN},
    {0x00B4, 0x00B5, USCRIPT_LATIN},
    {0x00B8, 0x00B8, USCRIPT_LATIN},
    {0x00BA, 0x00BA, USCRIPT_LATIN},
    {0x0590, 0x05FF, USCRIPT_HEBREW},
    {0x0600, 0x065F, USCRIPT_ARABIC},
    {0x066A, 0x06EF, USCRIPT_ARABIC},
    {0x06FA, 0x06FF, USCRIPT_ARABIC},
    {0x0900, 0x097F, USCRIPT_DEVANAGARI},
    {0x3099, 0x309C, USCRIPT_KATAKANA_OR_HIRAGANA},
    {0x30FC, 0x30FC, USCRIPT_KATAKANA_OR_HIRAGANA},
};

const KnownScript* findKnown(UScriptCode code) {
  for (const KnownScript& known : kKnownScripts)
    if (known.code == code) return &known;
  return nullptr;
}

UScriptCode scriptByIcu(const UnicodeString& text) {
  // ICU gives nothing at all unless there is room for every script of a language (Japanese has
  // three), so leave plenty.
  constexpr size_t kScriptRoom = 8;
  UScriptCode codes[kScriptRoom];
  UErrorCode status = U_ZERO_ERROR;
  const int count = uscript_getCode(ZRCStr(text).c_str(), codes, std::size(codes), &status);
  return U_SUCCESS(status) && count > 0 ? codes[0] : ZRScript::SCRIPT_UNSET;
}

UScriptCode scriptOfTag(const UnicodeString& tag) {
  const ZRLang lang(tag);
  const std::string_view language = lang.getLocale().getLanguage();
  const std::string_view country = lang.getLocale().getCountry();
  if (language == "ja") return USCRIPT_JAPANESE;
  if (language == "ko") return USCRIPT_KOREAN;
  if (language != "zh") return scriptByIcu(tag);
  return country == "TW" || country == "HK" ? USCRIPT_TRADITIONAL_HAN : USCRIPT_SIMPLIFIED_HAN;
}

UScriptCode scriptOfText(ZRName text) {
  switch (text) {
    case EMPTY_NAME:
    case NAME_AUTO: return ZRScript::SCRIPT_AUTO;
    case NAME_NONE: return ZRScript::SCRIPT_NONE;
    case NAME_MATH_CAP: return ZRScript::SCRIPT_MATH;
    case NAME_SCRIPT_JPAN: return USCRIPT_JAPANESE;
    case NAME_SCRIPT_KANA: return USCRIPT_KATAKANA;
    case NAME_SCRIPT_HIRA: return USCRIPT_HIRAGANA;
    case NAME_SCRIPT_HANS: return USCRIPT_SIMPLIFIED_HAN;
    case NAME_SCRIPT_HANT: return USCRIPT_TRADITIONAL_HAN;
    default: return scriptOfTag(text.toString());
  }
}

UScriptCode scriptOfName(ZRName name) {
  for (const KnownScript& known : kKnownScripts)
    if (name == known.name) return known.code;
  switch (name) {
    case EMPTY_NAME: return ZRScript::SCRIPT_UNSET;
    case NAME_SCRIPT_LATF:
    case NAME_SCRIPT_LATG: return USCRIPT_LATIN;
    case NAME_JA:
    case NAME_JPN: return USCRIPT_JAPANESE;
    case NAME_KO:
    case NAME_KOR: return USCRIPT_KOREAN;
    case NAME_ZH:
    case NAME_ZH_CHN:
    case NAME_ZH_CN:
    case NAME_ZH_SG:
    case NAME_ZHO:
    case NAME_ZHO_CHN:
    case NAME_ZHO_CN: return USCRIPT_SIMPLIFIED_HAN;
    case NAME_ZH_HK:
    case NAME_ZH_TW:
    case NAME_ZH_TWN:
    case NAME_ZHO_TW:
    case NAME_ZHO_TWN: return USCRIPT_TRADITIONAL_HAN;
    default: return scriptOfText(name);
  }
}

UnicodeString textOrEmpty(const char* text) {
  return fromUtf8(text ? text : "");
}

}  // namespace

ZRScript::ZRScript(const UnicodeString& text) : code_(scriptOfText(text)) {}

ZRScript::ZRScript(ZRName name) : code_(scriptOfName(name)) {}

ZRScript ZRScript::getScript(int c) {
  for (const auto& [first, last, code] : kOwnRanges) {
    if (c < first) break;
    if (c <= last) return code;
  }
  if (ZRChar::isMathOperator(c)) return SCRIPT_MATH;
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(c, &status);
}

ZRScript ZRScript::getScriptFromText(const UnicodeString& text) {
  UScriptCode fallback = USCRIPT_COMMON;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UScriptCode code = getScript(text.char32At(i));
    if (code == USCRIPT_LATIN)
      fallback = code;
    else if (code == SCRIPT_MATH || code > USCRIPT_INHERITED)
      return code;
  }
  return fallback;
}

ZRName ZRScript::getScriptCode() const {
  if (const KnownScript* known = findKnown(code_)) return known->name;
  return code_ < 0 ? ZRName() : ZRName(textOrEmpty(uscript_getShortName(code_)));
}

UnicodeString ZRScript::getScriptName() const {
  return code_ < 0 ? toString() : textOrEmpty(uscript_getName(code_));
}

bool ZRScript::isCJKJustify(bool european) const {
  if (code_ == USCRIPT_LATIN || code_ == USCRIPT_GREEK || code_ == USCRIPT_CYRILLIC)
    return european;
  return isChineseOrJapanese();
}

bool ZRScript::isHangingBaseline() const {
  return code_ == USCRIPT_BENGALI || code_ == USCRIPT_DEVANAGARI || code_ == USCRIPT_GUJARATI ||
         code_ == USCRIPT_GURMUKHI || code_ == USCRIPT_TIBETAN;
}

bool ZRScript::isZenkakuScript(int c) const {
  const UEastAsianWidth width = ZRChar::getEastAsianWidth(c);
  if (width != U_EA_AMBIGUOUS) return ZRChar::isZenkaku(width);
  return isCJK() && (ZRChar::isSymbolJIS(c) || getScript(c) != USCRIPT_LATIN);
}

char16_t ZRScript::getA() const {
  const KnownScript* known = findKnown(code_);
  return known ? known->firstLetter : u'A';
}

}  // namespace DAZodadeNS
