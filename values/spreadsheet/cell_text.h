#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/text.h"
#include "values/spreadsheet/tokens.h"

namespace DAZodadeNS::xls {

/// What a section has written so far, how many positions that takes, and where it is to be filled.
class CellText {
public:
  CellText(int width, bool fills) : width_(width), fills_(fills) {}

  int width() const { return width_; }
  const UnicodeString& text() const { return text_; }
  bool isTooWide() const { return text_.length() + wideCount_ > width_; }

  void put(char16_t c) { text_ += c; }
  void put(std::u16string_view text) { appendText(text_, text); }
  void put(std::string_view ascii);
  void putNumber(int64_t number, int fewestDigits);
  /// A character that takes two positions.
  void putWide(char16_t c) {
    put(c);
    ++wideCount_;
  }
  void putFill(const Token& fill);

  /// Hands over the text, filled to the cell's width.
  UnicodeString finish();

private:
  static constexpr int kNoFill = -1;

  const int width_;
  const bool fills_;
  UnicodeString text_;
  int wideCount_ = 0;
  int fillPosition_ = kNoFill;
  char16_t fillCharacter_ = 0;
};

UnicodeString repeatCharacter(char16_t c, int count);

}  // namespace DAZodadeNS::xls
