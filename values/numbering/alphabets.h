#pragma once

#include <string_view>

#include "dazodade/values/lang.h"

namespace DAZodadeNS::numbering {

constexpr std::u16string_view kHeavenlyStems = u"甲乙丙丁戊己庚辛壬癸";
constexpr std::u16string_view kEarthlyBranches = u"子丑寅卯辰巳午未申酉戌亥";

/// The letters that the token `letter` counts with in `lang`; empty if it names no alphabet.
std::u16string_view findAlphabet(char16_t letter, const ZRLang& lang);

}  // namespace DAZodadeNS::numbering
