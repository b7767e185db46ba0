#include "dazodade/foundation/object.h"

#include <thread>
#include <vector>

#include "dazodade/foundation/lock.h"
#include "dazodade/foundation/ptr.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

struct Shape : ZRRCObject {
  ZR_DECLARE_TYPE(Shape, ZRRCObject, 1)
  Shape() { ++alive; }
  ~Shape() override { --alive; }

  static inline int alive = 0;
  ZRPtr<Shape> next;
};

struct Circle : Shape {
  ZR_DECLARE_TYPE(Circle, Shape, 2)
};

TEST(Object, AnswersForItsWholeChainOnly) {
  const Circle circle;
  for (const unsigned id : {2U, 1U, 0xd18d040aU, 0xdf537371U}) EXPECT_TRUE(circle.isA(id)) << id;
  EXPECT_FALSE(Shape().isA(Circle::getStaticTypeID()));
  EXPECT_EQ(circle.getTypeName(), u"Circle");
}

TEST(Object, RemoveRefHandsOverWithoutDeleting) {
  auto* shape = new Shape;
  EXPECT_EQ(shape->addRef(), 1);
  EXPECT_EQ(shape->removeRef(), 0);
  EXPECT_EQ(Shape::alive, 1);
  ZRPtr<Shape>{shape};
  EXPECT_EQ(Shape::alive, 0);
}

TEST(Ptr, KeepsWhatOnlyTheOldObjectHeld) {
  ZRPtr<Shape> shape = new Shape;
  shape->next = new Circle;
  shape->next->next = new Shape;

  shape = shape.get();
  shape = shape->next;
  EXPECT_EQ(Shape::alive, 2);
  shape = std::move(shape->next);
  EXPECT_EQ(Shape::alive, 1);
  EXPECT_EQ(shape->getRefCount(), 1);
  shape = nullptr;
  EXPECT_EQ(Shape::alive, 0);
}

TEST(Ptr, NarrowsByTypeIdentifier) {
  const ZRPtr<Shape> plain = new Shape;
  const ZRPtr<Shape> round = ZRPtr<Circle>(new Circle);

  ZRPtr<Circle> circle = round;
  EXPECT_TRUE(circle == round);
  EXPECT_EQ(round->getRefCount(), 2);
  circle = plain;
  EXPECT_TRUE(circle.isNull());
  EXPECT_EQ(round->getRefCount(), 1);
  EXPECT_TRUE(ZRPtr<const Circle>(round.get()));
}

TEST(Threads, GuardsNestAndExcludeAndCountsAreAtomic) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 20'000;
  const ZRPtr<Shape> shared = new Shape;
  int guarded = 0;
  int interlocked = 0;

  std::vector<std::jthread> threads(kThreads);
  for (auto& thread : threads)
    thread = std::jthread([&] {
      for (int round = 0; round < kRounds; ++round) {
        const ZRPtr<Shape> copy = shared;
        ZRMutex::interlockedIncrement(interlocked);
        const ZRMutex outer, inner, none(nullptr);
        ++guarded;
      }
    });
  threads.clear();

  EXPECT_EQ(guarded, kThreads * kRounds);
  EXPECT_EQ(ZRMutex::interlockedDecrement(interlocked), kThreads * kRounds - 1);
  EXPECT_EQ(shared->getRefCount(), 1);
}

}  // namespace
}  // namespace DAZodadeNS
