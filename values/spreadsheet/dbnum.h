// The forms [DBNum1] to [DBNum3]: kanji, formal kanji and full-width digits. Form 0 is plain ASCII.

#pragma once

#include "values/spreadsheet/cell_text.h"

namespace DAZodadeNS::xls {

/// Writes a digit in `form`, and any other character as it is.
void sethanzenNumS(CellText& out, int form, char c);

/// Writes a blank or a thousands separator as wide as the digits of `form`.
void putSpacer(CellText& out, int form, char16_t blankOrComma);

/// The General format of a finite `magnitude`, read out with units: 一万二千三百四十五.
void putKanjiGeneral(CellText& out, int form, double magnitude);

}  // namespace DAZodadeNS::xls
