// Rendering one section. The value is finite; whether the text fits is the caller's concern.

#pragma once

#include "values/spreadsheet/cell_text.h"

namespace DAZodadeNS::xls {

/// `valueSign` is the sign that `value` had before a section for negative numbers took its
/// magnitude: General in such a section shows it.
void renderNumber(const FMT& section, double value, ZRXlsFormatString::Sign valueSign,
                  CellText& out);

struct DateSettings {
  bool from1904;
  /// Older workbooks have no code of its own for the kanji weekday, and use that of the name.
  bool kanjiWeekdayName;
};

/// False if `value` is no date or time that can be shown.
bool renderDate(const FMT& section, double value, DateSettings settings, CellText& out);

}  // namespace DAZodadeNS::xls
