#pragma once

#include <cstdint>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// A set of code points, as the unicode-range of CSS describes it.
class ZR_API ZRUnicodeRange {
public:
  /// Both ends belong to it.
  struct URange {
    int32_t first = 0;
    int32_t last = 0;
  };

  bool inRange(int c) const;
  /// A range that ends before it begins adds nothing.
  void addRange(URange range);

  /// Reads "U+41", "U+41-5A" or "U+4??", with a capital U, and the blanks around it. False if there
  /// is none, or it ends before it begins. A number too large for an int becomes the largest.
  static bool parseUnicodeRange(URange& range, const char16_t* text,
                                const char16_t** end = nullptr);
  static bool parseUnicodeRange(URange& range, UnicodeString text);

  /// Adds the ranges of a list with commas, up to the first that is faulty. True if reading stopped
  /// at the end of the text.
  bool parseUnicodeRange(const char16_t* text, const char16_t** end = nullptr);
  bool parseUnicodeRange(UnicodeString text);

private:
  void addRanges(std::vector<URange> ranges);

  // In order; no two overlap or touch.
  std::vector<URange> ranges_;
};

}  // namespace DAZodadeNS
