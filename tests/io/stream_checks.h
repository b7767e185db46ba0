#pragma once

#include <iterator>
#include <memory>

#include "tests/support/support.h"

namespace DAZodadeNS::test {

enum Ending { GOOD, BAD };

/// Reads what `open` gives in every way that a host might, and expects the same bytes and the same
/// ending each time. `open` returns a pointer to a new stream.
template <class Open>
void expectContent(const std::string& expected, Ending ending, Open open) {
  using Reader = std::string (*)(std::istream&);
  const Reader inOneRead = [](std::istream& in) {
    std::string bytes(1 << 20, '\0');
    bytes.resize(in.read(bytes.data(), bytes.size()).gcount());
    return bytes;
  };
  const Reader inMixedReads = [](std::istream& in) {
    std::string bytes;
    char block[20001];
    for (int size = 3; in.read(block, size).gcount() > 0; size = size == 3 ? sizeof block : 3)
      bytes.append(block, in.gcount());
    return bytes;
  };
  const Reader byGet = [](std::istream& in) {
    std::string bytes;
    for (char c; in.get(c);) bytes += c;
    return bytes;
  };
  const Reader byIterator = [](std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  int way = 0;
  for (const Reader read : {inOneRead, inMixedReads, byGet, byIterator}) {
    SCOPED_TRACE("way of reading " + std::to_string(way++));
    const std::unique_ptr<std::istream> in(open());
    ASSERT_TRUE(in);
    const std::string bytes = read(*in);
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected) << testing::PrintToString(bytes.substr(0, 40));
    EXPECT_EQ(in->bad(), ending == BAD);
  }
}

/// The same for a `Stream` stacked on a source that delivers one byte at a time. `make` gets the
/// source and returns a pointer to a new stream.
template <class Make>
void expectContentOver(const std::string& input, Ending sourceEnding, const std::string& expected,
                       Ending ending, Make make) {
  std::unique_ptr<TrickleStream> source;
  expectContent(expected, ending, [&] {
    source = std::make_unique<TrickleStream>(
        input, 1, sourceEnding == BAD ? TrickleStream::BREAKS : TrickleStream::ENDS);
    return make(*source);
  });
}

inline std::string unitBytes(const UnicodeString& text) {
  return {reinterpret_cast<const char*>(text.getBuffer()), text.length() * sizeof(char16_t)};
}

template <class Text>
Text repeated(const Text& text, int count) {
  Text result;
  while (count-- > 0) result += text;
  return result;
}

}  // namespace DAZodadeNS::test
