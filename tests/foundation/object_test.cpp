/*
 * Exercises the reference-counted base class, the smart pointer over it, the type identifiers and
 * the mutex guard. Shape counts its living instances, so a test can tell exactly when a pointer
 * deleted something. That works because each test leaves the count at 0 for the next one.
 */
#include "dazodade/foundation/object.h"

#include <thread>
#include <vector>

#include "dazodade/foundation/lock.h"
#include "dazodade/foundation/ptr.h"
#include "dazodade/xml/attr.h"
#include "dazodade/xml/document.h"
#include "dazodade/xml/element.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

struct Shape : ZRRCObject {
  ZR_DECLARE_TYPE(Shape, ZRRCObject, 1)
  Shape() { ++alive; }
  ~Shape() override { --alive; }

  // A plain int is enough, because the threads further down copy pointers to one Shape and create
  // no shapes of their own.
  static inline int alive = 0;
  ZRPtr<Shape> next;
};

struct Circle : Shape {
  ZR_DECLARE_TYPE(Circle, Shape, 2)
};

TEST(Object, AnswersForItsWholeChainOnly) {
  const Circle circle;
  // The last two identifiers belong to bases, and the library's own objects below answer to them
  // as well.
  for (const unsigned id : {2U, 1U, 0xd18d040aU, 0xdf537371U}) EXPECT_TRUE(circle.isA(id)) << id;
  EXPECT_FALSE(Shape().isA(Circle::getStaticTypeID()));
  EXPECT_EQ(circle.getTypeName(), u"Circle");
}

TEST(Object, RemoveRefHandsOverWithoutDeleting) {
  auto* shape = new Shape;
  // A new object starts with a count of 0, so the first reference makes it 1.
  EXPECT_EQ(shape->addRef(), 1);
  EXPECT_EQ(shape->removeRef(), 0);
  EXPECT_EQ(Shape::alive, 1);
  // A temporary pointer takes the count from 0 to 1 and deletes the shape at the end of the
  // statement. Parentheses instead of braces would declare a second variable named `shape`.
  ZRPtr<Shape>{shape};
  EXPECT_EQ(Shape::alive, 0);
}

TEST(Ptr, KeepsWhatOnlyTheOldObjectHeld) {
  ZRPtr<Shape> shape = new Shape;
  shape->next = new Circle;
  shape->next->next = new Shape;

  // Self-assignment: releasing the old object before holding the new one would delete the only
  // shape at the head of the chain.
  shape = shape.get();
  // The source is a member of the object being let go. The Circle must be held before the first
  // Shape dies and takes `next` with it; two of three then remain.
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
  // `plain` is no Circle, so the pointer becomes null, yet it must still release what it held: the
  // count falls from 2 to 1.
  circle = plain;
  EXPECT_TRUE(circle.isNull());
  EXPECT_EQ(round->getRefCount(), 1);
  EXPECT_TRUE(ZRPtr<const Circle>(round.get()));
}

// Hosts store these identifiers and read these names, so they are fixed. A class that has none of
// its own, such as Attr, answers as its base.
TEST(TypeTable, GivesTheLibrarysClassesTheirFixedIdentifiers) {
  const ZRPtr<ZRDocument> doc = new ZRDocument;
  const ZRPtr<ZRElement> element = doc->createElementNS(NAME_NS_SVG, NAME_SVG);
  const ZRPtr<ZRAttr> attr = doc->createAttribute(NAME_ID);
  element->setAttributeNode(attr);
  const struct {
    ZRPtr<ZRRCObject> object;
    UnicodeString name;
    std::vector<unsigned> chain;
    unsigned notInChain;
  } cases[] = {
      {element, u"ElementNS", {0x92c5c0b8, 0x883d36c4, 0x9b60777d, 0xff72074a}, 0x507dd55f},
      {attr, u"ZRAttr", {0x507dd55f, 0xff72074a}, 0xf2136280},
      {doc->createAttributeNS(NAME_NS_SVG, NAME_ID),
       u"AttrNS",
       {0xf2136280, 0x507dd55f},
       0x883d36c4},
      {element->getAttributes(), u"AttrNodeMap", {0x95f69a2c, 0xde19e4a4, 0x6d959880}, 0xb426d516},
      {doc->createProcessingInstruction(u"pi"), u"ZRPINode", {0x6b12de7c, 0xd8444919}, 0x9b60777d},
      {doc, u"ZRDocument", {0x2a780ab6, 0xff72074a}, 0xb7475c6f},
  };
  for (const auto& [object, name, chain, notInChain] : cases) {
    EXPECT_EQ(object->getTypeName(), name);
    // The chain starts with the object's own identifier and goes on with those of its bases.
    EXPECT_EQ(object->getTypeID(), chain.front()) << name;
    for (const unsigned id : chain) EXPECT_TRUE(object->isA(id)) << name << ' ' << std::hex << id;
    EXPECT_TRUE(object->isA(0xd18d040a) && object->isA(0xdf537371)) << name;
    EXPECT_FALSE(object->isA(notInChain)) << name;
  }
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
        // Two guards in one thread must not deadlock, and guards that are separate objects must
        // still exclude other threads. Otherwise the plain increment below would lose updates.
        const ZRMutex outer, inner, none(nullptr);
        ++guarded;
      }
    });
  threads.clear();

  EXPECT_EQ(guarded, kThreads * kRounds);
  // The decrement returns the new value: 4 times 20,000 less one is 79,999.
  EXPECT_EQ(ZRMutex::interlockedDecrement(interlocked), kThreads * kRounds - 1);
  EXPECT_EQ(shared->getRefCount(), 1);
}

}  // namespace
}  // namespace DAZodadeNS
