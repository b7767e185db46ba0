/*
 * Implements the helpers that tests share: text conversion and printing, repeatable random data,
 * file access, a temporary directory and a stream that delivers its bytes in small steps. File and
 * stream contents pass through readAll, which leaves the stream's flags for the caller to check.
 */
#include "tests/support/support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

// The operator has to be in the namespace of UnicodeString for the test framework to find it by
// argument lookup.
U_NAMESPACE_BEGIN
std::ostream& operator<<(std::ostream& out, const UnicodeString& text) {
  return out << (text.isBogus() ? "(bogus)" : '"' + DAZodadeNS::test::utf8(text) + '"');
}
U_NAMESPACE_END

namespace DAZodadeNS::test {

std::string utf8(const UnicodeString& text) {
  std::string bytes;
  return text.toUTF8String(bytes);
}

UnicodeString utf16(const std::string& bytes) {
  return UnicodeString::fromUTF8(bytes);
}

std::string randomBytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // Each byte is the low 8 bits of one generator output, and the standard fixes that sequence for
  // a given seed.
  std::generate(bytes.begin(), bytes.end(), std::mt19937(seed));
  return bytes;
}

std::string readAll(std::istream& in) {
  std::string bytes;
  char block[4096];
  while (in.read(block, sizeof block).gcount() > 0) bytes.append(block, in.gcount());
  return bytes;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return readAll(in);
}

std::filesystem::path dataPath(std::string_view name) {
  return std::filesystem::path(TEST_DATA_DIR) / name;
}

TempDir::TempDir() {
  std::string name = std::filesystem::temp_directory_path() / "dazodade-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's own buffer.
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
  path_ = name;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

TrickleStream::TrickleStream(std::string bytes, size_t longestStep, Ending ending)
    : std::istream(this), bytes_(std::move(bytes)), longestStep_(longestStep), ending_(ending) {}

std::streambuf::int_type TrickleStream::underflow() {
  using Traits = std::char_traits<char>;
  if (delivered_ == bytes_.size()) {
    if (ending_ == BREAKS) setstate(badbit);
    return Traits::eof();
  }
  char* next = bytes_.data() + delivered_;
  // With a longest step of 5, the delivered total goes 1, 3, 6, 10, 15, 16 and so on, capped at
  // the size. The longest step must not be 0, as it is a divisor.
  delivered_ = std::min(bytes_.size(), delivered_ + 1 + steps_++ % longestStep_);
  setg(bytes_.data(), next, bytes_.data() + delivered_);
  return Traits::to_int_type(*next);
}

}  // namespace DAZodadeNS::test
