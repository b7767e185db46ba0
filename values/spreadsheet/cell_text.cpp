/*
 * Gathers the characters of one section and pads them to the cell's width at the end. A fill only
 * records where and with what to pad, because the room is not known until the rest is written.
 * finish() moves the text out, so it must be the last call.
 */
#include "values/spreadsheet/cell_text.h"

#include <utility>

#include "dazodade/foundation/char.h"

namespace DAZodadeNS::xls {
namespace {

/// The display width: all but printable ASCII and half-width kana takes two positions.
int64_t countKetasu(const UnicodeString& text) {
  int64_t width = 0;
  for (const char16_t c : toView(text))
    width += (c >= u' ' && c <= u'~') || ZRChar::isHankakuKana(c) ? 1 : 2;
  return width;
}

}  // namespace

void CellText::put(std::string_view ascii) {
  for (const char c : ascii) put(static_cast<char16_t>(c));
}

void CellText::putNumber(int64_t number, int fewestDigits) {
  const UnicodeString digits = decimalText(number);
  for (int i = digits.length(); i < fewestDigits; ++i) put(u'0');
  text_ += digits;
}

void CellText::putFill(const Token& fill) {
  if (!fills_) return put(fill.text.back());
  // A second fill overwrites the first, so only the last one is stretched.
  fillPosition_ = text_.length();
  fillCharacter_ = fill.text.back();
}

UnicodeString CellText::finish() {
  // Room is counted in display positions: three kanji in a cell of 10 leave room for 4.
  const int64_t room = fillPosition_ == kNoFill ? 0 : width_ - countKetasu(text_);
  if (room > 0)
    text_.insert(fillPosition_, repeatCharacter(fillCharacter_, static_cast<int>(room)));
  return std::move(text_);
}

UnicodeString repeatCharacter(char16_t c, int count) {
  return {count, static_cast<UChar32>(c), count};
}

}  // namespace DAZodadeNS::xls
