// What tests of every layer share.

#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "dazodade/foundation/error.h"
#include "dazodade/foundation/name.h"

U_NAMESPACE_BEGIN
std::ostream& operator<<(std::ostream& out, const UnicodeString& text);
U_NAMESPACE_END

namespace DAZodadeNS {

inline std::ostream& operator<<(std::ostream& out, const ZRName& name) {
  return out << name.toString();
}

namespace test {

std::string utf8(const UnicodeString& text);
UnicodeString utf16(const std::string& bytes);

/// The error that `action` throws; one with the code ERR_NONE if it throws none.
template <class Action>
ZRError errorOf(Action&& action) {
  try {
    action();
  } catch (const ZRError& error) {
    return error;
  }
  return {};
}

/// Bytes that look random, and are the same for the same seed.
std::string randomBytes(size_t size, unsigned seed = 1);

/// Reads to the end through the stream, so that its flags tell afterwards how it ended.
std::string readAll(std::istream& in);
std::string readFile(const std::filesystem::path& path);

/// The path of a fixture in tests/data.
std::filesystem::path dataPath(std::string_view name);

/// A new directory that is removed with its content at the end.
class TempDir {
public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  /// Makes a file in the directory and returns its path.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
  std::filesystem::path path_;
};

/// A stream that cannot seek and delivers 1, 2 ... `longestStep` bytes at a time, as a slow network
/// does. After its bytes it ends, or breaks: a read then sets the bad flag.
class TrickleStream : private std::streambuf, public std::istream {
public:
  enum Ending { ENDS, BREAKS };

  explicit TrickleStream(std::string bytes, size_t longestStep = 5, Ending ending = ENDS);

  size_t delivered() const { return delivered_; }

private:
  std::streambuf::int_type underflow() override;

  std::string bytes_;
  size_t longestStep_;
  Ending ending_;
  size_t steps_ = 0;
  size_t delivered_ = 0;
};

}  // namespace test
}  // namespace DAZodadeNS
