/*
 * Runs ZRTempFile against the real file system and checks how it picks names, which permissions it
 * sets, what it deletes and how it reports errors. The tests look at the files themselves, through
 * std::filesystem, as well as at the names that the object returns.
 */
#include "dazodade/io/temp_file.h"

#include <cstdlib>
#include <regex>

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST(TempFile, SkipsAPlantedLinkAndIsPrivate) {
  const TempDir directory;
  const std::string first = ZRTempFile::getTempFile(directory.path().c_str(), "/x", ".dat").c_str();
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(first, parts, std::regex("(.*/x[0-9a-f]{3,}_)([0-9a-f]{4})\\.dat")));
  // Gives the name that lies some steps further on the hexadecimal counter: from 00ff, one step
  // leads to 0100.
  const auto nameAfter = [&](int steps) {
    char counter[16];
    std::snprintf(counter, sizeof counter, "%04x.dat", std::stoi(parts[2], nullptr, 16) + steps);
    return parts.str(1) + counter;
  };
  // The link takes the very next name. Opening it for writing would create "victim", so the file
  // must move on to the name after it.
  fs::create_symlink(directory.path() / "victim", nameAfter(1));

  const ZRTempFile file(directory.path().c_str(), "/x", ".dat");
  EXPECT_EQ(utf8(file.getFileName()), nameAfter(2));
  EXPECT_EQ(fs::status(nameAfter(2)).permissions(), kOwnerOnly);
  EXPECT_TRUE(fs::is_symlink(nameAfter(1)));
  EXPECT_FALSE(fs::exists(directory.path() / "victim"));
}

TEST(TempFile, LeavesTheHostsRandomNumbersAlone) {
  std::srand(7);
  const int expected = std::rand();
  // The same seed repeats the same sequence, so a rand or srand call while the names are made
  // would change the number drawn below.
  std::srand(7);
  const ZRTempFile narrow(nullptr, "x", nullptr);
  const ZRTempFile wide(u"", u"x", u"");
  EXPECT_EQ(std::rand(), expected);
}

TEST(TempFile, DeletesWhatItHoldsUnlessReleased) {
  fs::path replaced, released, nested;
  {
    ZRTempFile file(u"", u"é", u"");
    replaced = utf8(file.getFileName());
    EXPECT_TRUE(fs::exists(replaced));
    file.setFileName(nullptr, nullptr, nullptr);
    released = utf8(file.releaseFileName());
    nested = utf8(file.setFileNameInUUIDDirectory(u"a.xml"));
    // Locals die in reverse order, so the copy goes before the file that it was made from.
    const ZRTempFile copy = file;
    EXPECT_EQ(fs::status(nested.parent_path()).permissions(), fs::perms::owner_all);

    const unsigned char abc[] = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0, 0x02, 0x4D, 0x01, 0x27};
    // Five of the eleven bytes are a stream cut short. The full call after it must leave exactly
    // "abc", with nothing from the failed attempt.
    EXPECT_FALSE(file.inflate(abc, 5));
    EXPECT_TRUE(file.inflate(abc, sizeof abc));
    EXPECT_EQ(readFile(nested), "abc");
  }
  EXPECT_FALSE(fs::exists(replaced));
  EXPECT_FALSE(fs::exists(nested.parent_path()));
  // remove returns true only if the file was there, so this checks the release and also cleans up.
  EXPECT_TRUE(fs::remove(released));
}

TEST(TempFile, ThrowsExceptFromTheDestructor) {
  const ZRError error = errorOf([] { ZRTempFile::getTempFile("/no/such/", "x", ""); });
  EXPECT_EQ(error.getErrorCode(), 78);
  EXPECT_GT(error.getMessage().indexOf(u" (cannot create)\n"), 0);

  const TempDir directory;
  ZRTempFile file;
  // The name is that of a directory. The file is destroyed before the TempDir, with this name
  // still set, and an exception leaving a destructor would by default end the program.
  file.setFileName(directory.path().c_str());
  EXPECT_EQ(errorOf([&] { file.remove(); }).getErrorCode(), 77);
}

}  // namespace
}  // namespace DAZodadeNS
