#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dazodade/foundation/name_table.h"

#include "foundation/text.h"
#include "xml/parser/lanes.h"

namespace DAZodadeNS::markup {

struct alignas(uint64_t) QName {
  bool isEmpty() const { return localName.isEmpty(); }
  std::u16string toText() const;

  ZRName prefix{};
  ZRName localName{};
};

/// A short qualified name in ASCII, packed so that it is hashed and compared without a loop.
class Spelling {
public:
  Spelling() = default;
  /// That of the name at `units`, which a sentinel and its padding follow.
  explicit Spelling(const char16_t* units) {
    size_t length = pack(units, &words_[0]);
    if (length == kLaneCount) length += pack(units + kLaneCount, &words_[2]);
    if (length == 2 * kLaneCount || units[length] > kLastAscii) return;
    length_ = length;
  }

  /// 0 if there is no name, or it is too long or may go on beyond ASCII.
  size_t length() const { return length_; }

private:
  friend class NameCache;
  using Words = std::array<uint64_t, 4>;

  static constexpr char16_t kLastAscii = 0x7F;

  // Fills two words with the name characters at the start of `units`, and returns their count.
  static size_t pack(const char16_t* units, uint64_t* words) {
    constexpr Lanes kIndexes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Lanes lanes = loadUnits(units);
    const Lanes isLetter = isInRange(lanes | ('a' - 'A'), 'a', 'z');
    const Lanes isOther = (isInRange(lanes, '-', ':') ^ (lanes == '/')) | (lanes == '_');
    const int count = std::countr_zero(~toMask(isLetter | isOther));
    const Lanes name = lanes & (kIndexes < int8_t(count));
    std::memcpy(words, &name, sizeof name);
    return count;
  }

  Words words_{};
  size_t length_ = 0;
};

/// The names that one parser has met. It spares the shared name table, whose lock all threads would
/// otherwise queue for. Its owner keeps that table alive.
class NameCache {
public:
  ZRName intern(std::u16string_view text);
  ZRName internLowerCase(std::u16string_view text);
  ZRName lowerCase(ZRName name) {
    LowerCase& known = lowerCases_[std::hash<ZRName>()(name) % lowerCases_.size()];
    if (known.name != name) known = {name, internLowerCase(toView(name.toString()))};
    return known.lower;
  }

  /// Null unless the name has been remembered, and no other has taken its place since.
  const QName* recall(const Spelling& spelling) const {
    const Entry& entry = recent_[slotOf(spelling.words_)];
    const bool isSame = std::memcmp(&entry.words, &spelling.words_, sizeof entry.words) == 0;
    return isSame && spelling.length() > 0 ? &entry.name : nullptr;
  }
  void remember(const Spelling& spelling, const QName& name) {
    recent_[slotOf(spelling.words_)] = {spelling.words_, name};
  }

private:
  static constexpr int kSlotBits = 9;

  struct Entry {
    Spelling::Words words{};
    QName name{};
  };

  struct LowerCase {
    ZRName name{};
    ZRName lower{};
  };

  static size_t slotOf(const Spelling::Words& words) {
    constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    return (words[0] + 3 * words[1] + 5 * words[2] + words[3]) * kGoldenRatio >> (64 - kSlotBits);
  }

  std::array<Entry, 1 << kSlotBits> recent_;
  std::array<LowerCase, 1 << kSlotBits> lowerCases_;
  ZRNameMap runtimeNames_;
};

}  // namespace DAZodadeNS::markup
