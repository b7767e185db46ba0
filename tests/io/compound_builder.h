/*
 * Builds compound files in memory for the reader's tests. build() first stores the streams, then
 * the tables that describe them, and finish() puts the header in front. Each step needs the sector
 * numbers that the earlier ones returned. Streams under 4096 bytes are gathered in 64-byte units
 * inside the root's content, the others get sectors of their own.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/io/binary_builder.h"

namespace DAZodadeNS::test {

/// Writes a compound file. The chains of sectors run backwards through the file if `scattered`.
class CompoundBuilder {
public:
  struct Entry {
    std::string name;
    std::string content;
    /// The index of its storage, 0 being the root. An entry that is a parent is a storage.
    uint32_t parent = 0;
  };

  // The sector size as a power of two: 9 gives 512 bytes, 12 gives 4096.
  unsigned shift = 9;
  bool bigEndian = false;
  bool scattered = false;

  std::string build(std::vector<Entry> entries) {
    body_.clear();
    fat_.clear();
    // With the root at index 0, the caller's entries count from 1, and `parent` refers to those
    // numbers.
    entries.insert(entries.begin(), {"Root Entry", "", kNone});
    std::vector<uint32_t> starts(entries.size()), miniFat;
    // Runs backwards so that the root comes last: the small streams are appended to its content,
    // which must be complete before it is stored.
    for (size_t i = entries.size(); i-- > 0;) {
      const std::string& content = entries[i].content;
      starts[i] = i > 0 && content.size() < 4096
                      ? addChain(content, 64, entries[0].content, miniFat)
                      : addSectors(content);
    }
    const uint32_t miniFatStart = addSectors(table(miniFat));
    const uint32_t miniFatCount = table(miniFat).size() / sectorSize();
    const uint32_t directoryStart = addSectors(directory(entries, starts));
    return finish(directoryStart, miniFatStart, miniFatCount);
  }

private:
  static constexpr uint32_t kNone = -1;
  static constexpr uint32_t kEnd = -2;

  size_t sectorSize() const { return size_t{1} << shift; }
  std::string words(std::initializer_list<uint64_t> values) const {
    return fields<4>(values, bigEndian);
  }

  std::string table(const std::vector<uint32_t>& entries) const {
    std::string bytes;
    for (const uint32_t entry : entries) bytes += words({entry});
    // The negated unsigned size gives the bytes missing to a full sector: 12 bytes at 512 get 500
    // more, a full sector none. FF bytes read as unused entries.
    return bytes.append(-bytes.size() % sectorSize(), '\xFF');
  }

  uint32_t addChain(std::string content, size_t unit, std::string& store,
                    std::vector<uint32_t>& links) const {
    content.append(-content.size() % unit, '\0');
    const uint32_t first = links.size(), count = content.size() / unit;
    for (uint32_t i = 0; i < count; ++i) {
      store += content.substr((scattered ? count - 1 - i : i) * unit, unit);
      // With 3 units from number 10, the links are 11, 12, end, and the chain starts at 10.
      // Scattered, they are end, 10, 11, and it starts at 12.
      links.push_back(i == (scattered ? 0 : count - 1) ? kEnd : first + i + (scattered ? -1 : 1));
    }
    return count == 0 ? kEnd : scattered ? first + count - 1 : first;
  }

  uint32_t addSectors(const std::string& content) {
    return addChain(content, sectorSize(), body_, fat_);
  }

  // The children of a storage are a chain of right siblings.
  std::string directory(const std::vector<Entry>& entries,
                        const std::vector<uint32_t>& starts) const {
    std::vector<uint32_t> child(entries.size(), kNone), right(entries.size(), kNone);
    // Puts each entry in front of its parent's earlier children. For 1 and 2 in the root, 2
    // becomes the child first, then 1 takes its place with 2 as right sibling.
    for (size_t i = entries.size(); --i > 0;) right[i] = std::exchange(child[entries[i].parent], i);
    std::string bytes;
    for (size_t i = 0; i < entries.size(); ++i) {
      for (const char c : entries[i].name) bytes += fields<2>({uint64_t(c)}, bigEndian);
      // The name field is 64 bytes, and this also brings each record to its start at a multiple of
      // 128. The length that follows is in bytes and counts the terminator, so "a" gives 4.
      bytes.resize(i * 128 + 64);
      bytes += fields<2>({entries[i].name.size() * 2 + 2}, bigEndian);
      // 5 is the root, 1 a storage, 2 a stream. An entry without children is therefore written as
      // a stream.
      bytes += {static_cast<char>(i == 0 ? 5 : child[i] != kNone ? 1 : 2), 1};
      bytes += words({kNone, right[i], child[i]}) + std::string(36, '\0');
      bytes += words({starts[i], entries[i].content.size(), 0});
    }
    return bytes;
  }

  std::string finish(uint32_t directoryStart, uint32_t miniFatStart, uint32_t miniFatCount) {
    const uint32_t firstFat = fat_.size(), fatCount = table(fat_).size() / sectorSize();
    std::vector<uint32_t> inHeader, indirect;
    for (uint32_t i = 0; i < fatCount; ++i) {
      const size_t perSector = sectorSize() / 4;
      // The last word of each such sector holds the number of the next one. At 512 bytes that is
      // word 127, after 127 FAT sector numbers.
      if (indirect.size() % perSector == perSector - 1)
        indirect.push_back(firstFat + fatCount + indirect.size() / perSector + 1);
      (i < 109 ? inHeader : indirect).push_back(firstFat + i);
    }
    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0') +
                         fields<2>({0x3E, 3, 0xFFFE, shift, 6, 0, 0, 0}, bigEndian) +
                         words({0, fatCount, directoryStart, 0, 4096, miniFatStart, miniFatCount,
                                indirect.empty() ? kEnd : firstFat + fatCount, 0}) +
                         table(inHeader);
    // The padded table overshoots the sector. Cutting at 512 leaves 436 bytes after the 76 of
    // fixed fields, room for 109 numbers.
    header.resize(sectorSize());
    return header + body_ + table(fat_) + table(indirect);
  }

  std::string body_;
  // One link for each sector in `body_`; addChain() extends both together.
  std::vector<uint32_t> fat_;
};

}  // namespace DAZodadeNS::test
