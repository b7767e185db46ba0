#pragma once

#include <cstdint>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/values/value.h"

namespace DAZodadeNS {

/// An angle of 0, 90, 180 or 270 degrees.
class ZROrientation {
public:
  constexpr ZROrientation() = default;
  /// Rounds to the nearest quarter turn, halves away from zero.
  constexpr ZROrientation(int degrees) : degrees_(quarterTurns(degrees) * kQuarterTurn) {}
  explicit ZROrientation(const ZRValue& value) : ZROrientation(value.getIntegerValue()) {}

  constexpr operator int() const { return degrees_; }
  operator ZRValue() const { return degrees_; }

  constexpr bool isPerpendicular() const { return degrees_ % (2 * kQuarterTurn) != 0; }

private:
  static constexpr int kQuarterTurn = 90;

  static constexpr int quarterTurns(int64_t degrees) {
    const int half = degrees < 0 ? -kQuarterTurn / 2 : kQuarterTurn / 2;
    return static_cast<int>((degrees + half) / kQuarterTurn & 3);
  }

  int32_t degrees_ = 0;
};

/// One of the eight ways in which characters and lines can follow each other. Their indexes, from
/// 0, are lr-tb, rl-tb, tb-rl, bt-rl, lr-bt, rl-bt, tb-lr and bt-lr.
class ZR_API ZRWritingMode {
public:
  constexpr ZRWritingMode() = default;
  /// An index out of range is kept, and has the names of lr-tb.
  constexpr explicit ZRWritingMode(int index) : index_(index) {}
  /// The name of a mode, or "lr", "rl" or "tb". Any other gives lr-tb.
  ZRWritingMode(ZRName name);
  ZRWritingMode(ZRNameEnum name) : ZRWritingMode(ZRName(name)) {}
  explicit ZRWritingMode(const ZRValue& value) : ZRWritingMode(value.toZRName()) {}
  /// From the block progression ("tb", "top-to-bottom" or any mode that has it) and the inline
  /// direction. "rtl" reverses vertical text too.
  ZRWritingMode(ZRName blockProgression, ZRName direction);

  constexpr int getIndex() const { return index_; }
  ZRName getName() const;
  operator ZRNameEnum() const { return getName(); }
  operator ZRValue() const { return getName(); }

  /// "ltr" or "rtl".
  ZRName getDirectionName() const { return isRtlOrBtt() ? NAME_RTL : NAME_LTR; }
  /// "tb", "bt", "lr" or "rl".
  ZRName getBlockProgressionName() const;
  /// These four give names like "left-to-right". IP is inline and BP block progression.
  ZRName getIPDirection() const;
  ZRName getBPDirection() const;
  ZRName getShiftDirection() const;
  ZRName getPagingDirection() const;

  /// Between the two ways of naming a page's side. Other names are returned as they are.
  ZRName leftRight2oddEven(ZRName side) const;
  ZRName oddEven2leftRight(ZRName parity) const;

  /// The inline direction.
  constexpr bool isLTR() const { return (index_ & ~BLOCKS_REVERSED) == 0; }
  constexpr bool isRTL() const { return (index_ & ~BLOCKS_REVERSED) == INLINE_REVERSED; }
  constexpr bool isTTB() const { return (index_ & ~BLOCKS_REVERSED) == VERTICAL; }
  constexpr bool isBTT() const {
    return (index_ & ~BLOCKS_REVERSED) == (VERTICAL | INLINE_REVERSED);
  }
  constexpr bool isRtlOrBtt() const { return index_ & INLINE_REVERSED; }
  constexpr bool isVerticalText() const { return index_ & VERTICAL; }

  constexpr bool isBPDirLtrOrBtt() const { return index_ & BLOCKS_REVERSED; }
  constexpr bool isBPDirRtlOrBtt() const { return isBPDirLtrOrBtt() != isVerticalText(); }

  /// Whether the lines of this mode cross those of `other` when that is turned by `orientation`.
  constexpr bool isPerpendicularTo(ZRWritingMode other, ZROrientation orientation = {}) const {
    return (isVerticalText() != other.isVerticalText()) != orientation.isPerpendicular();
  }

private:
  enum IndexBit { INLINE_REVERSED = 1, VERTICAL = 2, BLOCKS_REVERSED = 4 };

  int32_t index_ = 0;
};

}  // namespace DAZodadeNS
