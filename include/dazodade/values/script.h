#pragma once

#include <cstdint>

#include <unicode/uscript.h>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// A writing system: one of ICU's script codes, or one of four negative codes of our own.
class ZR_API ZRScript {
public:
  /// No script could be determined.
  static constexpr UScriptCode SCRIPT_UNSET = USCRIPT_INVALID_CODE;
  static constexpr UScriptCode SCRIPT_AUTO = static_cast<UScriptCode>(-2);
  static constexpr UScriptCode SCRIPT_NONE = static_cast<UScriptCode>(-3);
  static constexpr UScriptCode SCRIPT_MATH = static_cast<UScriptCode>(-11);

  constexpr ZRScript() = default;
  constexpr ZRScript(UScriptCode code) : code_(code) {}
  /// From a script's code or name, a language tag, "Math", "none" or "auto". The empty text is
  /// automatic; one that means nothing is unset. The text is interned.
  ZRScript(const UnicodeString& text);
  /// Much as from text, but the empty name is unset, and "Latf" and "Latg" are plain Latin.
  ZRScript(ZRName name);
  ZRScript(ZRNameEnum name) : ZRScript(ZRName(name)) {}

  /// Unlike ICU, gives the punctuation and marks of a script to that script, and knows mathematics.
  static ZRScript getScript(int c);
  /// The first script in `text` other than Latin; else Latin if there is any; else Common.
  static ZRScript getScriptFromText(const UnicodeString& text);

  constexpr UScriptCode getUScriptCode() const { return code_; }
  constexpr operator UScriptCode() const { return code_; }

  /// The four letters of ISO 15924, or "Math"; Korean gives "Hang". Empty if there are none.
  ZRName getScriptCode() const;
  /// The text of getScriptCode(). The reference lives as long as that name does.
  const UnicodeString& toString() const { return getScriptCode().toString(); }
  /// The long name, such as "Latin".
  UnicodeString getScriptName() const;

  static constexpr bool isKanaScript(UScriptCode code) {
    return code == USCRIPT_HIRAGANA || code == USCRIPT_KATAKANA ||
           code == USCRIPT_KATAKANA_OR_HIRAGANA;
  }
  constexpr bool isKanaScript() const { return isKanaScript(code_); }
  constexpr bool isJA() const { return isKanaScript() || code_ == USCRIPT_JAPANESE; }
  constexpr bool isSC() const { return code_ == USCRIPT_SIMPLIFIED_HAN; }
  constexpr bool isTC() const { return code_ == USCRIPT_TRADITIONAL_HAN; }
  constexpr bool isAuto() const { return code_ == SCRIPT_AUTO; }
  constexpr bool isCJK() const {
    return isChineseOrJapanese() || code_ == USCRIPT_HANGUL || code_ == USCRIPT_KOREAN;
  }
  constexpr bool isCJKorAuto() const { return isAuto() || isCJK(); }
  /// Whether justification adds space between characters. For Latin, Greek and Cyrillic the answer
  /// is `european`.
  bool isCJKJustify(bool european) const;
  bool isHangingBaseline() const;
  /// Whether the code point `c` is full-width among text of this script.
  bool isZenkakuScript(int c) const;
  /// The letter that stands for the script as 'A' does for Latin.
  char16_t getA() const;

private:
  constexpr bool isChineseOrJapanese() const {
    return isJA() || isSC() || isTC() || code_ == USCRIPT_HAN || code_ == USCRIPT_BOPOMOFO;
  }

  UScriptCode code_ = USCRIPT_COMMON;
};

}  // namespace DAZodadeNS
