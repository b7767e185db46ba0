// A stream is a chain of units: sectors or, if it is short, mini sectors inside the mini stream.
// The chain is followed only as far as it has been needed.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "dazodade/io/compound_file.h"

#include "platform/byte_order.h"

namespace DAZodadeNS {
namespace {

constexpr int kCopyBlockSize = 10240;

}  // namespace

ZROleCompStream::~ZROleCompStream() = default;

bool ZROleCompStream::GetStreamChain(int32_t dirIndex) {
  const ZROleDirInfo* entry = file_->getDirInfo(dirIndex);
  if (!entry || !entry->isStream() || !std::in_range<int32_t>(entry->getStreamSize())) return false;
  size_ = static_cast<int32_t>(entry->getStreamSize());
  mini_ = size_ < file_->getMiniFatCutoff();
  chain_.clear();
  inChain_ = {};
  nextSect_ = entry->getStartSect();
  return !mini_ || file_->getMiniStartSect() != OLE_FREE_SECTOR;
}

bool ZROleCompStream::GetStreamChainIndex(int32_t index) {
  while (std::ssize(chain_) <= index) {
    if (nextSect_ < 0) return nextSect_ == OLE_END_OF_CHAIN || nextSect_ == OLE_FAT_SECTOR;
    if (!inChain_.insert(nextSect_).second) return false;
    chain_.push_back(nextSect_);
    nextSect_ = file_->getNextBlock(nextSect_, mini_);
  }
  return true;
}

int32_t ZROleCompStream::unitSize() const {
  return mini_ ? file_->getBytesPerMini() : file_->getBytesPerBlock();
}

// Where the stream's byte at `position` lies in the source, or -1 if the chains do not reach it.
int64_t ZROleCompStream::sourceOffset(int32_t position) {
  const int32_t index = position / unitSize();
  if (!GetStreamChainIndex(index) || index >= std::ssize(chain_)) return -1;
  const int32_t within = position % unitSize();
  if (!mini_) return file_->sectorOffset(chain_[index]) + within;

  const std::vector<int32_t>& sectors = file_->tables_.miniStreamSectors;
  const int64_t inMiniStream = int64_t{chain_[index]} * unitSize() + within;
  const int64_t block = inMiniStream / file_->getBytesPerBlock();
  if (block >= std::ssize(sectors)) return -1;
  return file_->sectorOffset(sectors[block]) + inMiniStream % file_->getBytesPerBlock();
}

int32_t ZROleCompStream::OLEseek(int32_t offset, int origin) {
  int64_t target = offset;
  switch (origin) {
    case SEEK_SET: break;
    case SEEK_CUR: target += pos_; break;
    case SEEK_END: target = size_ - target; break;
    default: return -1;
  }
  pos_ = static_cast<int32_t>(std::clamp<int64_t>(target, 0, size_));

  // No unit need hold the end of the stream, which is just past its last byte.
  const bool atEnd = pos_ == size_ && size_ > 0;
  const int64_t found = sourceOffset(atEnd ? pos_ - 1 : pos_);
  return found >= 0 && file_->seekSource(atEnd ? found + 1 : found) ? OLEtell() : -1;
}

// How many of the next `wanted` bytes lie side by side in the source, for one read to fetch.
int32_t ZROleCompStream::contiguousLength(int32_t wanted) {
  const int64_t start = sourceOffset(pos_);
  int64_t length = unitSize() - pos_ % unitSize();
  while (length < wanted && sourceOffset(static_cast<int32_t>(pos_ + length)) == start + length)
    length += unitSize();
  return static_cast<int32_t>(std::min<int64_t>(length, wanted));
}

int ZROleCompStream::OLEread(unsigned char* buffer, unsigned int count) {
  const int32_t start = std::clamp(pos_, 0, size_);
  const auto end = static_cast<int32_t>(std::min<int64_t>(int64_t{start} + count, size_));
  for (pos_ = start; pos_ < end && OLEseek(pos_, SEEK_SET) >= 0;) {
    const int32_t length = contiguousLength(end - pos_);
    const int got = std::clamp(file_->ReadIO(buffer + (pos_ - start), length), 0, length);
    if (got < length) {
      // A unit that the source cuts short counts as missing.
      pos_ = std::max(pos_, (pos_ + got) / unitSize() * unitSize());
      break;
    }
    pos_ += length;
  }
  return pos_ - start;
}

bool ZROleCompStream::CopyToFile(unsigned char* path) {
  ZRWqFileIOobj target(reinterpret_cast<const char*>(path), "wb");
  unsigned char block[kCopyBlockSize];
  if (!target.Open() || OLEseek(0, SEEK_SET) < 0) return false;
  if (OLEread(block, sizeof(uint16_t)) != sizeof(uint16_t)) return false;
  if (OLEseek(platform::loadLittleEndian<uint16_t>(block), SEEK_SET) < 0) return false;

  while (const int count = OLEread(block, kCopyBlockSize))
    if (target.Write(block, count) != count) return false;
  return pos_ == size_;
}

}  // namespace DAZodadeNS
