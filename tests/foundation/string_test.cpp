/*
 * Checks conversion between UTF-16 text and byte strings in a code page, and the written form of
 * identifiers. A converted string keeps its bytes until the text or the code page changes.
 */
#include "dazodade/foundation/string.h"

#include "dazodade/foundation/uuid.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

TEST(CStr, ConvertsOnlyWhenTextOrCodePageChanged) {
  // FF is no character of Shift_JIS, so it can only come back from the cache.
  ZRCStr text("\x82\xA0\xFF", "Shift_JIS");
  EXPECT_EQ(text[0], u'あ');
  EXPECT_STREQ(ZRCStr(text).c_str("Shift_JIS"), "\x82\xA0\xFF");

  // Changing the text makes the kept bytes stale, so FF must be gone from the next conversion.
  text.truncate(1);
  EXPECT_STREQ(text.c_str("Shift_JIS"), "\x82\xA0");
  EXPECT_STREQ(text.c_str("EUC-JP"), "\xA4\xA2");
  EXPECT_STREQ(text, "あ");
}

TEST(CStr, GivesAnEmptyFormForNoTextOrNoConverter) {
  EXPECT_STREQ(ZRCStr(nullptr, nullptr), "");
  EXPECT_STREQ(ZRCStr(ZRBogusString::BOGUS_VALUE), "");
  EXPECT_STREQ(ZRCStr(u"a").c_str("no such code page"), "");
}

TEST(UtfStr, IsUtf8BothWays) {
  EXPECT_STREQ(ZRUtfStr(u"é"), "\xC3\xA9");
  EXPECT_EQ(UnicodeString(u"é"), ZRUtfStr("\xC3\xA9"));
}

TEST(Uuid, IsUniqueAndWrittenInStorageOrder) {
  const ZRUUID uuid;
  const UnicodeString dashed = uuid.toString(true);
  // 32 hexadecimal digits and 4 hyphens.
  ASSERT_EQ(dashed.length(), 36);
  for (const int position : {8, 13, 18, 23}) EXPECT_EQ(dashed[position], u'-');
  // The third group starts at 14. With its two bytes swapped, the version digit moves from there
  // to 16.
  EXPECT_EQ(dashed[16], u'4') << "the version is in the second byte of its group";
  EXPECT_EQ(UnicodeString(dashed).findAndReplace(u"-", u""), uuid.toString(false));
  EXPECT_NE(ZRUUID().toString(true), dashed);
}

}  // namespace
}  // namespace DAZodadeNS
