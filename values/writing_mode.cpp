/*
 * Turns the name of a writing mode into a row of a fixed table and answers questions about
 * directions from that row. The constructors search the table and keep the index of the row, which
 * the getters then read. A name that matches no row leaves the index as the class initialises it.
 * The conversions between left or right and odd or even pages rest on the paging direction of the
 * row.
 */
#include "dazodade/values/writing_mode.h"

#include <iterator>

namespace DAZodadeNS {
namespace {

constexpr ZRNameEnum kRightwards = NAME_LEFT_TO_RIGHT;
constexpr ZRNameEnum kLeftwards = NAME_RIGHT_TO_LEFT;
constexpr ZRNameEnum kDownwards = NAME_TOP_TO_BOTTOM;
constexpr ZRNameEnum kUpwards = NAME_BOTTOM_TO_TOP;

struct Mode {
  ZRNameEnum name;
  ZRNameEnum shortName;
  ZRNameEnum inlineDirection;
  ZRNameEnum blockDirection;
  ZRNameEnum blockProgression;
  ZRNameEnum shiftDirection;
  ZRNameEnum pagingDirection;
};

// The order matters. Rows come in pairs with the same block direction and opposite inline
// directions, and the second constructor moves within a pair by the INLINE_REVERSED bit. Searches
// take the first match, so a name that fits several rows yields the earliest.
constexpr Mode kModes[] = {
    {NAME_LR_TB, NAME_LR, kRightwards, kDownwards, NAME_TB, kUpwards, kRightwards},
    {NAME_RL_TB, NAME_RL, kLeftwards, kDownwards, NAME_TB, kUpwards, kLeftwards},
    {NAME_TB_RL, NAME_TB, kDownwards, kLeftwards, NAME_RL, kRightwards, kLeftwards},
    {NAME_BT_RL, NAME_BT_RL, kUpwards, kLeftwards, NAME_RL, kRightwards, kLeftwards},
    {NAME_LR_BT, NAME_LR_BT, kRightwards, kUpwards, NAME_BT, kUpwards, kRightwards},
    {NAME_RL_BT, NAME_RL_BT, kLeftwards, kUpwards, NAME_BT, kUpwards, kLeftwards},
    {NAME_TB_LR, NAME_TB_LR, kDownwards, kRightwards, NAME_LR, kLeftwards, kRightwards},
    {NAME_BT_LR, NAME_BT_LR, kUpwards, kRightwards, NAME_LR, kLeftwards, kRightwards},
};
constexpr int kModeCount = std::ssize(kModes);

const Mode& modeAt(int index) {
  // An index outside the table reads as the first row, lr-tb.
  return kModes[index >= 0 && index < kModeCount ? index : 0];
}

// The index of the first mode that `matches`, or -1.
template <class Predicate>
int findMode(Predicate matches) {
  for (int index = 0; index < kModeCount; ++index)
    if (matches(kModes[index])) return index;
  return -1;
}

}  // namespace

// Tests names and short names only, so NAME_TB means tb-rl here, while the other constructor takes
// it as a block progression and finds lr-tb.
ZRWritingMode::ZRWritingMode(ZRName name) {
  const int index =
      findMode([name](const Mode& mode) { return name == mode.name || name == mode.shortName; });
  if (index >= 0) index_ = index;
}

ZRWritingMode::ZRWritingMode(ZRName blockProgression, ZRName direction) {
  const int index = findMode([name = blockProgression](const Mode& mode) {
    return name == mode.name || name == mode.blockProgression || name == mode.blockDirection;
  });
  if (index < 0) return;
  const int reversed = index | INLINE_REVERSED;
  // The first argument picks the pair and `direction` alone picks the row in it. NAME_TB finds row
  // 0, and NAME_RTL turns that into row 1, rl-tb. NAME_TB_RL finds row 2, and NAME_BOTTOM_TO_TOP
  // gives row 3. An unrelated direction gives the even row.
  const bool wantsReversed = direction == NAME_RTL || direction == kModes[reversed].inlineDirection;
  index_ = wantsReversed ? reversed : index & ~INLINE_REVERSED;
}

ZRName ZRWritingMode::getName() const {
  return modeAt(index_).name;
}

ZRName ZRWritingMode::getBlockProgressionName() const {
  return modeAt(index_).blockProgression;
}

ZRName ZRWritingMode::getIPDirection() const {
  return modeAt(index_).inlineDirection;
}

ZRName ZRWritingMode::getBPDirection() const {
  return modeAt(index_).blockDirection;
}

ZRName ZRWritingMode::getShiftDirection() const {
  return modeAt(index_).shiftDirection;
}

ZRName ZRWritingMode::getPagingDirection() const {
  return modeAt(index_).pagingDirection;
}

ZRName ZRWritingMode::leftRight2oddEven(ZRName side) const {
  if (side != NAME_LEFT && side != NAME_RIGHT) return side;
  // With pages running rightwards, left is even and right is odd; running leftwards, left is odd
  // and right is even.
  return (side == NAME_LEFT) == (getPagingDirection() == kLeftwards) ? NAME_ODD : NAME_EVEN;
}

ZRName ZRWritingMode::oddEven2leftRight(ZRName parity) const {
  if (parity != NAME_ODD && parity != NAME_EVEN) return parity;
  // Derived from the opposite conversion, so that the two cannot disagree.
  return leftRight2oddEven(NAME_LEFT) == parity ? NAME_LEFT : NAME_RIGHT;
}

}  // namespace DAZodadeNS
