#include <climits>
#include <cmath>
#include <sstream>
#include <vector>

#include "dazodade/values/bit_iterator.h"
#include "dazodade/values/util.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

UnicodeString encoded(const std::string& bytes) {
  test::TrickleStream in(bytes, 1000);
  return ZRUtil::encodeBase64(in, -1);
}

std::string decoded(const UnicodeString& text) {
  std::ostringstream out;
  ZRUtil::decodeBase64(text.getBuffer(), text.length(), out);
  return out.str();
}

TEST(Base64, EncodesAcrossChunksAndReadsBack) {
  const std::pair<std::string, UnicodeString> cases[] = {
      {"", u""}, {"A", u"QQ=="}, {"AB", u"QUI="}, {"\xFB\xFF\xBF", u"+/+/"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(encoded(bytes), text);
  for (const size_t size : {3072, 3073, 10'001})
    EXPECT_EQ(decoded(encoded(test::randomBytes(size))), test::randomBytes(size));

  std::istringstream in("ABC");
  EXPECT_EQ(ZRUtil::encodeBase64(in, 3, u"text/plain", u"charset=UTF-8"),
            u"data:text/plain;charset=UTF-8;base64,QUJD");
  EXPECT_EQ(ZRUtil::encodeBase64(in, 3, u"text/plain", u""), u"data:text/plain;base64,");
}

TEST(Base64, DecodingIsLenient) {
  const std::pair<UnicodeString, std::string> cases[] = {
      {u"Q-U \u0141JD\n", "ABC"}, {u"QQ", "A"}, {u"Q", ""}, {u"QUJD=QUJD", "ABC"}};
  for (const auto& [text, bytes] : cases) EXPECT_EQ(decoded(text), bytes);
}

using Coder = bool (*)(std::ostream&, const void*, size_t);

std::pair<bool, std::string> through(Coder coder, const std::string& bytes) {
  std::ostringstream out;
  const bool succeeded = coder(out, bytes.data(), bytes.size());
  return {succeeded, out.str()};
}

TEST(Compression, ReadsBackWithAndWithoutTheWrapper) {
  EXPECT_EQ(through(ZRUtil::deflate, "").second, std::string("\x78\xDA\x03\0\0\0\0\x01", 8));
  for (const std::string& bytes :
       {std::string(), std::string(8192, 'a'), std::string(4100, 'a'), test::randomBytes(70'000)}) {
    const auto [succeeded, packed] = through(ZRUtil::deflate, bytes);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(through(ZRUtil::inflate, packed + "junk"), std::pair(true, bytes));
    EXPECT_EQ(through(ZRUtil::inflate2, packed.substr(2, packed.size() - 6)),
              std::pair(true, bytes));
  }
}

TEST(Compression, FailureIsReportedAfterWritingAllThatIsGood) {
  const std::string bytes = test::randomBytes(5000);
  const std::string packed = through(ZRUtil::deflate, bytes).second;
  const std::string cut = packed.substr(0, packed.size() - 4);
  EXPECT_EQ(through(ZRUtil::inflate, cut), std::pair(false, bytes));
  EXPECT_EQ(through(ZRUtil::inflate, cut + "junk"), std::pair(false, bytes));
  EXPECT_FALSE(through(ZRUtil::inflate2, packed.substr(2, 100)).first);
  EXPECT_FALSE(through(ZRUtil::inflate, "").first);

  std::ostream broken(nullptr);
  EXPECT_FALSE(ZRUtil::inflate(broken, packed.data(), packed.size()));
  EXPECT_FALSE(ZRUtil::deflate(broken, bytes.data(), bytes.size()));
}

TEST(Bits, ItemsArePackedBigEndian) {
  const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  const std::pair<uint32_t, uint32_t> cases[] = {
      {ZRUtil::fetchBit1(bytes, 3), 1},         {ZRUtil::fetchBit2(bytes, 5), 3},
      {ZRUtil::fetchBit4(bytes, 9), 0xA},       {ZRUtil::fetchBit8(bytes, 7), 0xF0},
      {ZRUtil::fetchBit12(bytes, 1), 0x456},    {ZRUtil::fetchBit16(bytes, 1), 0x5678},
      {ZRUtil::fetchBit24(bytes, 1), 0x789ABC}, {ZRUtil::fetchBit32(bytes, 1), 0x9ABCDEF0},
  };
  for (const auto& [item, expected] : cases) EXPECT_EQ(item, expected);
}

TEST(Bits, FieldsAtEveryOffsetLeaveTheirNeighboursAlone) {
  constexpr uint32_t kPattern = 0xA5C3961E;
  for (int offset = 0; offset < 9; ++offset) {
    for (int width = 1; width <= 32; ++width) {
      const int size = offset + 2 * width;
      std::vector<uint8_t> bytes((size + 7) / 8, 0xFF);
      ZRUtil::BitIterator bits(bytes.data(), size);
      bits.seekPatch(offset);
      bits.patchFill(false, width);
      bits.patch(kPattern, width);
      EXPECT_TRUE(bits.endPatch());

      EXPECT_EQ(bits.countRun(true, -1), offset);
      EXPECT_EQ(bits.countRun(false, offset + width), width);
      EXPECT_EQ(bits.fetch(width), kPattern << (32 - width) >> (32 - width));
      EXPECT_EQ(bits.countRun(true, -1), 0);
      bits.advancePatch();
      EXPECT_EQ(bits.countRun(true, bits.getPatchPos()), -size & 7);
    }
  }
}

TEST(Rounding, HalvesGoAwayFromZero) {
  const std::pair<double, int> cases[] = {
      {2.5, 3},      {-2.5, -3}, {-0.4, 0}, {2147483647.4, INT_MAX}, {2147483647.5, INT_MIN},
      {NAN, INT_MIN}};
  for (const auto& [number, expected] : cases) EXPECT_EQ(ZRUtil::roundToInteger(number), expected);
}

}  // namespace
}  // namespace DAZodadeNS
