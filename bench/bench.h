// Each file adds rows to one table. A row runs our code and a peer's on the same bytes; main.cpp
// times them in turns and prints the ratio of the best times.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace bench {

/// Returns a summary of what it did, such as a count of elements, which both sides must agree on.
using Work = std::function<uint64_t()>;

struct Contest {
  std::string work;
  std::string peerName;
  size_t bytes;
  Work ours;
  Work peer;
};

/// Work that has no peer: its time is printed, divided by `operations`.
struct Cost {
  std::string work;
  size_t operations;
  Work run;
};

struct Table {
  std::vector<Contest> contests;
  std::vector<Cost> costs;
  /// What is measured by other means than timing; each prints its own lines.
  std::vector<std::function<void()>> reports;
};

void addParser(Table& table);
void addTree(Table& table);
void addZip(Table& table);
void addCrypto(Table& table);
void addCosts(Table& table);

struct Input {
  std::string name;
  std::string bytes;
};

const std::vector<Input>& xmlInputs();
const std::vector<Input>& htmlInputs();

/// An XSL-FO book is its start, any number of chapters, and its end.
extern const std::string kBookStart, kBookEnd;
std::string bookChapter(unsigned number);
/// A document of about `size` bytes, none of whose names is built in.
std::string foreignDocument(size_t size);

inline constexpr const char* kPythonManual = "/usr/share/doc/python3.11/html";
inline constexpr const char* kLocaleData = "/usr/share/unicode/cldr/common/main";
inline constexpr size_t kMegabyte = 1 << 20;

/// The bytes that malloc has handed out to this thread and not got back.
size_t heapInUse();

/// Reads a string in place, as the peers do.
class MemoryStream : private std::streambuf, public std::istream {
public:
  explicit MemoryStream(const std::string& bytes) : std::istream(this) {
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
};

}  // namespace bench
