/*
 * Turns the bytes of a property-set stream into sections that list where each property value lies,
 * plus a dictionary of names where a section has one. parse() walks the list of sections,
 * parseSection() walks one table, and the entry with id 0 goes on to parseDictionary(). Each step
 * works on its own copy of a reader, so following an offset does not disturb the walk through a
 * table. All tables draw on one budget of entries, which parse() sets anew.
 */
#include "io/ole/property_set_stream.h"

namespace DAZodadeNS {
namespace {

constexpr uint16_t kReversedMark = 0xFEFF;
// After the byte order, the version, the system identifier and a class identifier.
constexpr size_t kSectionCount = 24;
constexpr size_t kFormatIdSize = 16;
constexpr size_t kEntrySize = 8;
constexpr uint32_t kDictionaryId = 0;

}  // namespace

bool PropertySetStream::parse() {
  sections_.clear();
  // A stream of 800 bytes may claim 100 entries, counted over all its sections and dictionaries
  // together.
  entriesLeft_ = bytes_.size() / kEntrySize;

  const FieldReader start(bytes_, FieldReader(bytes_).read<uint16_t>() != kReversedMark);
  FieldReader list = start.at(kSectionCount);
  bool sound = true;
  for (auto count = list.read<uint32_t>(); count > 0; --count) {
    const auto offset = list.skip(kFormatIdSize).read<uint32_t>();
    // A count larger than the stream can hold ends here, before a section is added for it.
    if (list.failed()) break;
    sound &= parseSection(start.at(offset), sections_.emplace_back());
  }
  return sound && !list.failed();
}

bool PropertySetStream::parseSection(FieldReader start, Section& section) {
  FieldReader table = start;
  const auto size = table.read<uint32_t>();
  bool sound = true;
  for (auto count = table.read<uint32_t>(); count > 0; --count) {
    const auto id = table.read<uint32_t>();
    const auto offset = table.read<uint32_t>();
    if (table.failed() || !claimEntry()) return false;

    FieldReader value = start.at(offset);
    if (id == kDictionaryId) {
      // The table already stands at the next entry, so the read skips that entry's id and gets its
      // offset. With the dictionary at 100 and the next value at 300, no name may be longer than
      // 200.
      const uint32_t bound = count > 1 ? table.at(sizeof id).read<uint32_t>() : size;
      sound &= parseDictionary(value, int64_t{bound} - offset, section);
    } else {
      const auto type = value.read<uint32_t>();
      section.properties.push_back({id, type, value});
    }
  }
  return sound && !table.failed();
}

bool PropertySetStream::parseDictionary(FieldReader entries, int64_t longestName,
                                        Section& section) {
  section.hasDictionary = true;
  for (auto count = entries.read<uint32_t>(); count > 0; --count) {
    const auto id = entries.read<uint32_t>();
    const auto length = entries.read<uint32_t>();
    // An overlong name ends the dictionary but keeps the names before it, and the section still
    // counts as sound.
    if (length > longestName) break;
    const std::string_view name = entries.take(length);
    if (entries.failed() || !claimEntry()) return false;
    // If an id comes twice, the first name stays.
    section.dictionary.emplace(id, name);
  }
  return true;
}

// Tables that overlap could list the same entries over and over. A sound stream has no more than
// fit into it side by side.
bool PropertySetStream::claimEntry() {
  if (entriesLeft_ == 0) return false;
  --entriesLeft_;
  return true;
}

}  // namespace DAZodadeNS
