// Opening a compound file: its header, and the tables that chain its sectors.

#include "dazodade/io/compound_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "io/field_reader.h"
#include "io/ole/header.h"

namespace DAZodadeNS {
namespace {

// Offsets in the header (MS-CFB 2.2).
constexpr size_t kMajorVersion = 26;
constexpr size_t kByteOrder = 28;
constexpr size_t kSectorShift = 30;
constexpr size_t kFatSectorCount = 44;
constexpr size_t kMiniStreamCutoff = 56;
constexpr size_t kFirstFatSectors = 76;

constexpr uint16_t kLittleEndianMark = 0xFFFE;
constexpr int32_t kFatSectorsInHeader = 109;

// A sector holds at least one directory entry, and its end is a 32-bit position.
constexpr uint16_t kSmallestShift = 7;
constexpr uint16_t kLargestShift = 30;

std::string versionText(FieldReader field) {
  const auto low = field.read<uint8_t>();
  const auto high = field.read<uint8_t>();
  char text[sizeof "00 00"];
  std::snprintf(text, sizeof text, "%.2x %.2x", low, high);
  return text;
}

}  // namespace

ZROleCompFile::~ZROleCompFile() {
  if (io_) io_->Close();
}

bool ZROleCompFile::OLEopen(const char* path) {
  return openSource(nullptr, std::make_unique<ZRWqFileIOobj>(path, "rb"));
}

bool ZROleCompFile::OLEopen(const UnicodeString& path) {
  return openSource(nullptr, std::make_unique<ZRWqFileIOobj>(path, "rb"));
}

bool ZROleCompFile::OLEopen(ZRWqIOobj* io) {
  return openSource(io, nullptr);
}

bool ZROleCompFile::openSource(ZRWqIOobj* io, std::unique_ptr<ZRWqIOobj> owned) {
  if (io_) io_->Close();
  ownedIO_ = std::move(owned);
  io_ = ownedIO_ ? ownedIO_.get() : io;
  return OLEopenSub();
}

bool ZROleCompFile::OLEopenSub() {
  header_ = {};
  tables_ = {};
  if (io_ && io_->Open() && parseHeader() && buildFAT() && buildMiniFAT() && buildDirInfo())
    return true;
  tables_ = {};
  return false;
}

bool ZROleCompFile::parseHeader() {
  std::string bytes(kOleHeaderSize, '\0');
  if (!seekSource(0) || ReadIO(bytes.data(), kOleHeaderSize) != kOleHeaderSize) return false;
  if (!bytes.starts_with(kOleSignature)) return false;

  header_.littleEndian = FieldReader(bytes).at(kByteOrder).read<uint16_t>() == kLittleEndianMark;
  const FieldReader fields(bytes, header_.littleEndian);
  header_.version = versionText(fields.at(kMajorVersion));
  fields.at(kSectorShift).readInto(header_.blockShift, header_.miniShift);
  fields.at(kFatSectorCount).readInto(header_.fatBlockCount, header_.dirStartBlock);
  fields.at(kMiniStreamCutoff)
      .readInto(header_.miniFatCutoff, header_.miniFatStartBlock, header_.miniFatBlockCount,
                header_.indirectFatStartBlock, header_.indirectFatBlockCount);
  if (!checkHeader()) return false;

  block_.resize(header_.bytesPerBlock);
  tables_.fatSectors.resize(std::min(header_.fatBlockCount, kFatSectorsInHeader));
  FieldReader list = fields.at(kFirstFatSectors);
  for (int32_t& sector : tables_.fatSectors) list.readInto(sector);
  return readIndirectFat();
}

// Also derives the sector sizes, once the shifts are known to be sound.
bool ZROleCompFile::checkHeader() {
  Header& h = header_;
  if (h.blockShift < kSmallestShift || h.blockShift > kLargestShift || h.miniShift > h.blockShift)
    return false;
  if (h.dirStartBlock < 0 || h.fatBlockCount < 0 || h.miniFatBlockCount < 0) return false;
  if (h.miniFatStartBlock < 0 && h.miniFatStartBlock != OLE_END_OF_CHAIN) return false;
  h.bytesPerBlock = 1 << h.blockShift;
  h.bytesPerMini = 1 << h.miniShift;

  // A host's source need not tell its length, but it can show that the last of these is there.
  const int32_t sectors = std::max({1, h.fatBlockCount, h.miniFatBlockCount});
  char lastByte = 0;
  return seekSource(sectorOffset(sectors) - 1) && ReadIO(&lastByte, 1) == 1;
}

// Each sector lists more sectors of the FAT, and ends with the number of the next such sector.
bool ZROleCompFile::readIndirectFat() {
  std::vector<int32_t>& fatSectors = tables_.fatSectors;
  std::unordered_set<int32_t> visited;
  int32_t sector = header_.indirectFatStartBlock;
  while (std::ssize(fatSectors) < header_.fatBlockCount) {
    if (!visited.insert(sector).second || !appendTableBlock(sector, fatSectors)) return false;
    sector = fatSectors.back();
    fatSectors.pop_back();
  }
  fatSectors.resize(header_.fatBlockCount);
  return true;
}

bool ZROleCompFile::seekSource(int64_t offset) {
  return offset >= 0 && std::in_range<int32_t>(offset) &&
         SeekIO(static_cast<int32_t>(offset), SEEK_SET);
}

bool ZROleCompFile::readBlock(int32_t sector) {
  const auto size = static_cast<int>(block_.size());
  return sector >= 0 && seekSource(sectorOffset(sector)) && ReadIO(block_.data(), size) == size;
}

bool ZROleCompFile::appendTableBlock(int32_t sector, std::vector<int32_t>& table) {
  if (!readBlock(sector)) return false;
  FieldReader entries(block_.data(), block_.size(), header_.littleEndian);
  while (entries.remaining() > 0) table.push_back(entries.read<int32_t>());
  return true;
}

bool ZROleCompFile::buildFAT() {
  tables_.fat.clear();
  return std::all_of(tables_.fatSectors.begin(), tables_.fatSectors.end(),
                     [this](int32_t sector) { return appendTableBlock(sector, tables_.fat); });
}

bool ZROleCompFile::buildMiniFAT() {
  tables_.miniFat.clear();
  const std::vector<int32_t> chain = followChain(header_.miniFatStartBlock);
  return std::ssize(chain) >= header_.miniFatBlockCount &&
         std::all_of(chain.begin(), chain.begin() + header_.miniFatBlockCount,
                     [this](int32_t sector) { return appendTableBlock(sector, tables_.miniFat); });
}

bool ZROleCompFile::buildDirInfo() {
  tables_.dirVec.clear();
  const std::vector<int32_t> chain = followChain(header_.dirStartBlock);
  if (chain.empty() || getNextBlock(chain.back(), false) != OLE_END_OF_CHAIN) return false;

  for (const int32_t sector : chain) {
    if (!readBlock(sector)) return false;
    for (size_t offset = 0; offset < block_.size(); offset += ZROleDirInfo::ENTRY_SIZE) {
      ZROleDirInfo entry;
      if (!entry.parse(&block_[offset], header_.littleEndian)) return false;
      entry.setDirID(getDirCount());
      if (entry.isRoot()) tables_.miniStartSect = entry.getStartSect();
      tables_.dirVec.push_back(std::move(entry));
    }
  }
  tables_.miniStreamSectors = followChain(tables_.miniStartSect);
  return true;
}

// The sectors from `start` until the chain ends, breaks or meets itself.
std::vector<int32_t> ZROleCompFile::followChain(int32_t start) const {
  std::vector<int32_t> chain;
  std::vector<bool> visited(tables_.fat.size());
  for (int32_t sector = start; sector >= 0; sector = getNextBlock(sector, false)) {
    if (sector < std::ssize(visited)) {
      if (visited[sector]) break;
      visited[sector] = true;
    }
    chain.push_back(sector);
  }
  return chain;
}

int32_t ZROleCompFile::getNextBlock(int32_t sector, bool mini) const {
  const std::vector<int32_t>& table = mini ? tables_.miniFat : tables_.fat;
  return sector >= 0 && sector < std::ssize(table) ? table[sector] : OLE_FREE_SECTOR;
}

}  // namespace DAZodadeNS
