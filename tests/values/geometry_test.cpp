#include <climits>
#include <cmath>

#include "dazodade/values/length.h"
#include "dazodade/values/trans_matrix.h"
#include "dazodade/values/writing_mode.h"

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

static_assert(std::is_trivially_copyable_v<ZRLength> && std::is_trivially_copyable_v<ZRInt>);

TEST(Length, RoundsToPixelsAndComparesStrictly) {
  const std::pair<ZRLength, int> cases[] = {
      {0.375, 1}, {-0.375, -1}, {0.37, 0}, {NAN, INT_MIN}, {1e30, INT_MIN}};
  for (const auto& [length, pixels] : cases) EXPECT_EQ(length.getPixelCount(96), pixels);

  EXPECT_TRUE((ZRLength(1, UNIT_EM) += 10).isAuto());
  EXPECT_EQ(ZRLength(3) * 2 - ZRLength(1) + 0.5, 5.5f);
  EXPECT_TRUE(ZRLength(10).isAlmostEqual(10.005, 0.01f));
  EXPECT_FALSE(ZRLength(0.5).isAlmostZero(0.5f));
  EXPECT_TRUE(ZRLength(-283465).isInvalid());
  EXPECT_FALSE(ZRLength(283464.57).isInvalid() || ZRLength(NAN).isInvalid());
}

TEST(Int, WrapsAround) {
  ZRInt number = INT_MAX;
  EXPECT_EQ(number++, INT_MAX);
  EXPECT_EQ(-number, INT_MIN);
  EXPECT_EQ(number / -1, INT_MIN);
  EXPECT_EQ(--number * 2, -2);
}

TEST(Orientation, IsTheNearestQuarterTurn) {
  const std::pair<int, int> cases[] = {{44, 0},   {45, 90},      {-45, 270},    {135, 180},
                                       {405, 90}, {INT_MAX, 90}, {INT_MIN, 270}};
  for (const auto& [angle, expected] : cases) EXPECT_EQ(ZROrientation(angle), expected) << angle;
  EXPECT_EQ(test::describe(ZROrientation(ZRValue(-90))), u"int:270");
}

TEST(WritingMode, NamesAgreeWithTheDirections) {
  const auto initials = [](const UnicodeString& direction) {
    return UnicodeString(direction[0]) + UnicodeString(direction[direction.lastIndexOf(u'-') + 1]);
  };
  for (int index = 0; index < 8; ++index) {
    const ZRWritingMode mode(index);
    EXPECT_EQ(mode.getName().toString(),
              initials(mode.getIPDirection()) + u"-" + initials(mode.getBPDirection()));
    EXPECT_EQ(ZRWritingMode(ZRValue(mode)).getIndex(), index);
    EXPECT_EQ(ZRWritingMode(mode.getBPDirection(), mode.getIPDirection()).getIndex(), index);
    EXPECT_EQ(ZRWritingMode(mode.getBlockProgressionName(), mode.getDirectionName()).getIndex(),
              index);
    EXPECT_EQ(mode.isBTT(), mode.getIPDirection() == NAME_BOTTOM_TO_TOP);
    EXPECT_EQ(mode.leftRight2oddEven(NAME_LEFT) == NAME_ODD,
              mode.isRTL() || mode.getBlockProgressionName() == NAME_RL);
    EXPECT_EQ(mode.oddEven2leftRight(mode.leftRight2oddEven(NAME_RIGHT)), NAME_RIGHT);
  }
}

TEST(WritingMode, ShortAndUnknownNames) {
  EXPECT_EQ(ZRWritingMode(NAME_TB), NAME_TB_RL);
  EXPECT_EQ(ZRWritingMode(NAME_BT), NAME_LR_TB);
  EXPECT_EQ(ZRWritingMode(NAME_RL_TB, NAME_LTR), NAME_LR_TB);
  EXPECT_EQ(ZRWritingMode(NAME_AUTO, NAME_RTL), NAME_LR_TB);
  EXPECT_EQ(ZRWritingMode(-1), NAME_LR_TB);
  EXPECT_EQ(ZRWritingMode().leftRight2oddEven(NAME_AUTO), NAME_AUTO);
  EXPECT_TRUE(ZRWritingMode().isPerpendicularTo(NAME_TB_RL, 180));
  EXPECT_FALSE(ZRWritingMode().isPerpendicularTo(NAME_TB_RL, 90));
}

TEST(TransMatrix, ComposesLeftToRightAndInverts) {
  const ZRTransMatrix turn(0, 1, -1, 0, 0, 0);
  const ZRTransMatrix scale(2, 0, 0, 4, 10, 20);
  EXPECT_EQ((turn * scale).translate(1, 0), ZRPointT<float>(10, 24));
  EXPECT_EQ(ZRTransMatrix(turn).mulLeft(scale).translate(ZRPointT<ZRLength>(1, 0)),
            ZRPointT<ZRLength>(-20, 12));

  for (const ZRTransMatrix& matrix : {turn, scale, turn * scale, ZRTransMatrix(1, 2, 3, 4, 5, 6)}) {
    ZRTransMatrix inverse = matrix;
    EXPECT_TRUE(inverse.reverse());
    EXPECT_TRUE(inverse.mulRight(matrix).isUnitMatrix());
  }
  ZRTransMatrix singular(1, 2, 2, 4, 5, 6);
  EXPECT_FALSE(singular.reverse());
  EXPECT_TRUE(singular.isUnitMatrix());
}

}  // namespace
}  // namespace DAZodadeNS
