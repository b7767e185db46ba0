#include "values/spreadsheet/dbnum.h"

#include <cmath>
#include <string>

#include "dazodade/foundation/char.h"

#include "values/spreadsheet/general.h"

namespace DAZodadeNS::xls {
namespace {

enum Unit { TEN, HUNDRED, THOUSAND, MYRIAD, HUNDRED_MILLION, TRILLION, NO_UNIT };

struct Form {
  std::u16string_view digits, units;
  /// Whether ten is written as "one ten", so that no stroke can be added to it.
  bool spellsOne;
};

constexpr Form kForms[] = {
    {u"〇一二三四五六七八九", u"十百千万億兆", false},
    {u"〇壱弐参四伍六七八九", u"拾百阡萬億兆", true},
    {u"０１２３４５６７８９", u"十百千万億兆", false},
};

struct Place {
  int64_t value;
  Unit unit;
};

constexpr Place kGroups[] = {
    {1'000'000'000'000, TRILLION}, {100'000'000, HUNDRED_MILLION}, {10'000, MYRIAD}, {1, NO_UNIT}};
constexpr Place kPlacesInGroup[] = {{1000, THOUSAND}, {100, HUNDRED}, {10, TEN}, {1, NO_UNIT}};
constexpr double kTrillion = 1e12;
/// The first number that the units do not reach.
constexpr double kBeyondUnits = 1e16;

const Form& formOf(int form) {
  return kForms[(form - 1) % std::size(kForms)];
}

void setzenNum(CellText& out, int form, int64_t digit) {
  out.putWide(formOf(form).digits[digit]);
}

void setzenTani(CellText& out, int form, Unit unit) {
  if (unit != NO_UNIT) out.putWide(formOf(form).units[unit]);
}

void putDigits(CellText& out, int form, std::string_view text) {
  for (const char c : text) sethanzenNumS(out, form, c);
}

void putGroup(CellText& out, int form, int64_t group) {
  for (const auto& [place, unit] : kPlacesInGroup) {
    const int64_t digit = group / place % 10;
    if (digit == 0) continue;
    if (digit > 1 || unit == NO_UNIT || formOf(form).spellsOne) setzenNum(out, form, digit);
    setzenTani(out, form, unit);
  }
}

void putWhole(CellText& out, int form, double whole) {
  if (whole == 0) return setzenNum(out, form, 0);
  if (whole >= kBeyondUnits) {
    const double trillions = std::trunc(whole / kTrillion);
    putDigits(out, form, ConvGeneral(trillions, out.width()));
    setzenTani(out, form, TRILLION);
    whole -= trillions * kTrillion;
    // All that is left of a very large number is the error of the arithmetic.
    if (whole < 0 || whole >= kTrillion) return;
  }
  for (auto rest = static_cast<int64_t>(whole); const auto& [place, unit] : kGroups) {
    if (rest < place) continue;
    putGroup(out, form, rest / place);
    setzenTani(out, form, unit);
    rest %= place;
  }
}

}  // namespace

void sethanzenNumS(CellText& out, int form, char c) {
  if (form == 0 || !ZRChar::isAsciiDigit(c)) return out.put(static_cast<char16_t>(c));
  setzenNum(out, form, c - '0');
}

void putSpacer(CellText& out, int form, char16_t blankOrComma) {
  if (form == 0) return out.put(blankOrComma);
  out.putWide(blankOrComma == u',' ? u'\uFF0C' : u'\u3000');
}

void putKanjiGeneral(CellText& out, int form, double magnitude) {
  double whole = 0;
  const std::string fraction = ConvGeneral(std::modf(magnitude, &whole), out.width());
  putWhole(out, form, fraction == "1" ? whole + 1 : whole);
  // A fraction so small that it turns scientific cannot be joined to the whole part.
  if (fraction.starts_with("0.")) putDigits(out, form, std::string_view(fraction).substr(1));
}

}  // namespace DAZodadeNS::xls
