#include "values/unit_text.h"

#include <algorithm>
#include <array>

#include "dazodade/values/value.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

struct UnitText {
  ZRUnitType unit;
  std::u16string_view text;
};

// The common ones come first.
constexpr UnitText kUnitTexts[] = {
    {UNIT_NUMBER, u""}, {UNIT_PERCENTAGE, u"%"}, {UNIT_PT, u"pt"},     {UNIT_MM, u"mm"},
    {UNIT_EM, u"em"},   {UNIT_PX, u"px"},        {UNIT_CM, u"cm"},     {UNIT_IN, u"in"},
    {UNIT_EX, u"ex"},   {UNIT_PC, u"pc"},        {UNIT_JPT, u"jpt"},   {UNIT_Q, u"q"},
    {UNIT_DEG, u"deg"}, {UNIT_RAD, u"rad"},      {UNIT_GRAD, u"grad"}, {UNIT_MS, u"ms"},
    {UNIT_S, u"s"},     {UNIT_HZ, u"Hz"},        {UNIT_KHZ, u"kHz"},   {UNIT_DD, u"dd"},
    {UNIT_CC, u"cc"},   {UNIT_DPI, u"dpi"},      {UNIT_TWIP, u"twip"}, {UNIT_REM, u"rem"},
    {UNIT_VW, u"vw"},   {UNIT_VH, u"vh"},        {UNIT_VM, u"vm"},     {UNIT_CH, u"ch"},
    {UNIT_WCH, u"wch"}, {UNIT_FR, u"fr"},        {UNIT_GR, u"gr"},     {UNIT_LH, u"lh"},
    {UNIT_RLH, u"rlh"}, {UNIT_LINES, u"lines"},
};
static_assert(std::ranges::all_of(kUnitTexts, [](const UnitText& entry) {
  return entry.text.size() <= kLongestUnitText;
}));

}  // namespace

std::optional<ZRUnitType> findUnit(std::u16string_view text) {
  for (const UnitText& entry : kUnitTexts)
    if (entry.text.size() == text.size() && equalsIgnoringAsciiCase(entry.text, text))
      return entry.unit;
  return std::nullopt;
}

const UnicodeString& ZRValue::getUnitString(ZRUnitType unit) {
  static const auto kStrings = [] {
    std::array<UnicodeString, UNIT_LINES + 1> strings;
    for (const UnitText& entry : kUnitTexts) strings[entry.unit] = toUnicodeString(entry.text);
    return strings;
  }();
  return unit < kStrings.size() ? kStrings[unit] : ZREmptyString::EMPTY_VALUE;
}

}  // namespace DAZodadeNS
