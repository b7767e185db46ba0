// The directory of a compound file: its entries, and finding them by name.

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "dazodade/io/compound_file.h"

#include "foundation/text.h"
#include "io/field_reader.h"

namespace DAZodadeNS {
namespace {

// Offsets in an entry (MS-CFB 2.6.1). The name comes first.
constexpr size_t kNameLength = 64;
constexpr size_t kObjectType = 66;
constexpr size_t kLeftSibling = 68;
constexpr size_t kStartingSector = 116;

constexpr const char* kPresentationStream = "\2OlePres000";

}  // namespace

bool ZROleDirInfo::parse(const unsigned char* entry, bool littleEndian) {
  const FieldReader fields(entry, ENTRY_SIZE, littleEndian);
  const auto nameLength = fields.at(kNameLength).read<uint16_t>();
  if (nameLength > kNameLength) return false;

  name_.remove();
  FieldReader units = fields;
  for (size_t i = 0; i < nameLength / sizeof(char16_t); ++i)
    if (const auto unit = units.read<char16_t>()) name_.append(unit);

  const auto type = fields.at(kObjectType).read<uint8_t>();
  storageType_ = type <= OLE_ROOT ? ZROleStorageType(type) : OLE_UNUSED;
  fields.at(kLeftSibling).readInto(leftSiblingID_, rightSiblingID_, childID_);
  startSect_ = OLE_FREE_SECTOR;
  streamSize_ = 0;
  if (isStream() || isRoot()) fields.at(kStartingSector).readInto(startSect_, streamSize_);
  return true;
}

bool ZROleDirInfo::compareName(const char* name) const {
  return name && toUpperCase(name_) == toUpperCase(name);
}

const ZROleDirInfo* ZROleCompFile::getDirInfo(int32_t index) const {
  return index >= 0 && index < getDirCount() ? &tables_.dirVec[index] : nullptr;
}

int32_t ZROleCompFile::findDirEntryByName(const ZROleDirInfo* entry, const char* name) const {
  std::vector<const ZROleDirInfo*> pending = {entry};
  // To visit more entries than there are is to go round a loop.
  for (int32_t visits = 0; !pending.empty() && visits <= getDirCount();) {
    entry = pending.back();
    pending.pop_back();
    if (!entry) continue;
    if (entry->compareName(name)) return entry->getDirID();
    pending.push_back(getDirInfo(entry->getRightSiblingID()));
    pending.push_back(getDirInfo(entry->getLeftSiblingID()));
    ++visits;
  }
  return -1;
}

int32_t ZROleCompFile::getDirIndex(const ZROleDirPath* path) const {
  if (!path || path->count > std::ssize(path->names)) return -1;
  int32_t index = 0;
  for (int32_t level = 0; level < std::max(path->count, 1); ++level) {
    const ZROleDirInfo* storage = getDirInfo(index);
    if (!storage) return -1;
    index = findDirEntryByName(getDirInfo(storage->getChildID()), path->names[level]);
  }
  return index;
}

ZROleCompStream* ZROleCompFile::OLEopenStream(const ZROleDirPath* path) {
  return openEntry(getDirIndex(path));
}

ZROleCompStream* ZROleCompFile::OLEopenObject(const ZROleDirPath* path) {
  const ZROleDirInfo* storage = getDirInfo(getDirIndex(path));
  const ZROleDirInfo* entry = storage ? getDirInfo(storage->getChildID()) : nullptr;
  for (int32_t visits = 0; entry && visits < getDirCount(); ++visits) {
    if (entry->compareName(kPresentationStream)) return openEntry(entry->getDirID());
    entry = getDirInfo(entry->getRightSiblingID());
  }
  return nullptr;
}

ZROleCompStream* ZROleCompFile::openEntry(int32_t index) {
  auto stream = std::make_unique<ZROleCompStream>(this);
  const bool opened = stream->GetStreamChain(index) && stream->OLEseek(0, SEEK_SET) >= 0;
  return opened ? stream.release() : nullptr;
}

}  // namespace DAZodadeNS
