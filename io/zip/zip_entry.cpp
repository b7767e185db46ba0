#include "dazodade/io/zip_entry.h"

#include <algorithm>
#include <string>

#include "foundation/text.h"
#include "io/field_reader.h"
#include "io/zip/data_stream.h"
#include "io/zip/source.h"

namespace DAZodadeNS {
namespace {

// The length of each record's fixed part, and offsets in it, all counted from after the signature.
constexpr size_t kLocalHeaderSize = 26;
constexpr size_t kLocalFlags = 2;
constexpr size_t kLocalSums = 10;

constexpr size_t kDirectoryHeaderSize = 42;
constexpr size_t kDirectorySums = 12;
constexpr size_t kDirectoryLocalOffset = 38;

constexpr size_t kEndRecordSize = 18;
constexpr size_t kEndDirectoryOffset = 12;

constexpr size_t kDescriptorSize = 12;

enum Flag : uint16_t { HAS_DESCRIPTOR = 0x8, UTF8_NAME = 0x800 };

// Fewer if the stream ends.
std::string readBytes(std::istream& stream, size_t count) {
  std::string bytes(count, '\0');
  bytes.resize(stream.read(bytes.data(), static_cast<std::streamsize>(count)).gcount());
  return bytes;
}

ZRZipEntry::Sums readSums(FieldReader& fields) {
  ZRZipEntry::Sums sums;
  fields.readInto(sums.crc32, sums.compressedSize, sums.uncompressedSize);
  return sums;
}

}  // namespace

ZRZipEntry::ZRZipEntry(std::istream& stream)
    : stream_(stream), start_(stream.tellg()), signature_(read32(stream)) {}

uint32_t ZRZipEntry::getSignature(std::istream& stream) {
  const std::streampos position = stream.tellg();
  const uint32_t signature = read32(stream);
  stream.seekg(position);
  return signature;
}

uint16_t ZRZipEntry::read16() {
  return FieldReader(readBytes(stream_, sizeof(uint16_t))).read<uint16_t>();
}

uint32_t ZRZipEntry::read32(std::istream& stream) {
  return FieldReader(readBytes(stream, sizeof(uint32_t))).read<uint32_t>();
}

ZRZipDirectoryEntry::ZRZipDirectoryEntry(std::istream& stream) : ZRZipEntry(stream) {
  const std::string header = readBytes(stream, kDirectoryHeaderSize);
  FieldReader fields = FieldReader(header).at(kDirectorySums);
  sums_ = readSums(fields);
  uint16_t nameLength = 0, extraLength = 0, commentLength = 0;
  fields.readInto(nameLength, extraLength, commentLength);
  localHeaderOffset_ = FieldReader(header).at(kDirectoryLocalOffset).read<uint32_t>();
  // The name that counts is the local header's.
  readBytes(stream, nameLength + extraLength + commentLength);
}

ZRZipEndDirectoryEntry::ZRZipEndDirectoryEntry(std::istream& stream) : ZRZipEntry(stream) {
  const std::string record = readBytes(stream, kEndRecordSize);
  directoryOffset_ = FieldReader(record).at(kEndDirectoryOffset).read<uint32_t>();
}

ZRZipExtheaderEntry::ZRZipExtheaderEntry(std::istream& stream) : ZRZipEntry(stream) {
  const std::string record = readBytes(stream, kDescriptorSize);
  FieldReader fields(record);
  sums_ = readSums(fields);
}

ZRZipFileEntry::ZRZipFileEntry(std::istream& stream) : ZRZipEntry(stream) {
  if (signature_ != LOCAL_HEADER) return;
  const std::string header = readBytes(stream, kLocalHeaderSize);
  uint16_t method = 0, extraLength = 0;
  FieldReader(header).at(kLocalFlags).readInto(flags_, method);
  method_ = CMETHOD(method);
  FieldReader fields = FieldReader(header).at(kLocalSums);
  sums_ = readSums(fields);
  sizesKnown_ = !hasDescriptor() || sums_.compressedSize != 0;
  fields.readInto(fileNameLength_, extraLength);

  const std::string name = readBytes(stream, fileNameLength_);
  if (!stream) return;
  fileName_ = flags_ & UTF8_NAME ? fromUtf8(name.c_str()) : UnicodeString(name.c_str());
  dataStart_ = start_ + kZipSignatureSize + std::ssize(header) + fileNameLength_ + extraLength;
  stream.seekg(dataStart_ + sums_.compressedSize);
}

ZRZipFileEntry::~ZRZipFileEntry() = default;

void ZRZipFileEntry::setSums(const Sums& sums) {
  sums_ = sums;
  sizesKnown_ = true;
}

bool ZRZipFileEntry::hasDescriptor() const {
  return flags_ & HAS_DESCRIPTOR;
}

// The data may hold a descriptor's signature too, as a stored archive does. The real descriptor is
// the one that states its own distance from the start of the data.
bool ZRZipFileEntry::seekDescriptor() {
  while (seekSignature(stream_, [](uint32_t found) { return found == DATA_DESCRIPTOR; })) {
    const std::streamoff position = stream_.tellg();
    const ZRZipExtheaderEntry candidate(stream_);
    if (!stream_) break;
    if (position == dataStart_ + candidate.getSums().compressedSize)
      return seekTo(stream_, position);
    seekTo(stream_, position + kZipSignatureSize);
  }
  return false;
}

ZipData ZRZipFileEntry::readCompressedData() {
  const std::streamoff held = lengthOf(stream_) - dataStart_;
  if (dataStart_ < 0 || held < 0 || !seekTo(stream_, dataStart_)) return {};
  const auto size = std::min<std::streamoff>(sums_.compressedSize, held);
  ZipData data = {std::make_unique_for_overwrite<char[]>(size)};
  data.size = stream_.read(data.bytes.get(), size).gcount();
  data.isWhole = sizesKnown_ && data.size == sums_.compressedSize;
  return data;
}

std::istream* ZRZipFileEntry::getCompressedStream(bool fresh) {
  if (fresh) return new ZipDataStream(readCompressedData());
  if (!compressedStream_) compressedStream_ = std::make_unique<ZipDataStream>(readCompressedData());
  compressedStream_->rewind();
  return compressedStream_.get();
}

std::istream* ZRZipFileEntry::getUncompressedStream(bool fresh) {
  if (method_ != DEFLATED) return getCompressedStream(fresh);
  if (fresh) return new ZipInflaterStream(readCompressedData());
  if (!inflaterStream_) inflaterStream_ = std::make_unique<ZipInflaterStream>(readCompressedData());
  inflaterStream_->clear();
  inflaterStream_->reset();
  return inflaterStream_.get();
}

}  // namespace DAZodadeNS
