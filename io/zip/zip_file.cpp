// Opening an archive and finding its entries.

#include "dazodade/io/zip_file.h"

#include <algorithm>
#include <string>

#include <unicode/uchar.h>

#include "dazodade/io/mem_stream.h"

#include "foundation/text.h"
#include "io/streams/file_stream.h"
#include "io/zip/source.h"

namespace DAZodadeNS {
namespace {

// The end record is sought in ever longer tails of the archive, so that the one of an archive
// stored inside it does not come first.
constexpr std::streamoff kTailStep = 32;
constexpr std::streamoff kLongestTail = 320;

bool startsArchive(uint32_t signature) {
  return signature == ZRZipEntry::LOCAL_HEADER || signature == ZRZipEntry::DIRECTORY_HEADER ||
         signature == ZRZipEntry::END_OF_DIRECTORY;
}

bool isRecord(uint32_t signature) {
  return startsArchive(signature) || signature == ZRZipEntry::DATA_DESCRIPTOR;
}

bool seekEndRecord(std::istream& source, std::streamoff length) {
  const auto isEndRecord = [](uint32_t found) { return found == ZRZipEntry::END_OF_DIRECTORY; };
  for (std::streamoff tail = kTailStep; tail <= kLongestTail; tail += kTailStep)
    if (seekTo(source, std::max<std::streamoff>(length - tail, 0)) &&
        seekSignature(source, isEndRecord))
      return true;
  return false;
}

std::vector<ZRPtr<ZRZipDirectoryEntry>> readCentralDirectory(std::istream& source,
                                                             std::streamoff length) {
  std::vector<ZRPtr<ZRZipDirectoryEntry>> headers;
  if (!seekEndRecord(source, length)) return headers;
  if (!seekTo(source, ZRZipEndDirectoryEntry(source).getDirectoryOffset())) return headers;
  for (;;) {
    ZRPtr<ZRZipDirectoryEntry> header = new ZRZipDirectoryEntry(source);
    if (header->getSignature() != ZRZipEntry::DIRECTORY_HEADER) return headers;
    headers.push_back(std::move(header));
  }
}

}  // namespace

ZRZipFile::ZRZipFile() = default;

ZRZipFile::~ZRZipFile() = default;

void ZRZipFile::open(const UnicodeString& path) {
  open(new FileStream(toUtf8(path)), true);
}

void ZRZipFile::open(std::istream* stream, bool owns) {
  clear();
  bufferedSource_.reset();
  // Opening the same stream again must not delete it.
  if (std::istream* previous = ownedSource_.release(); previous != stream) delete previous;
  ownedSource_.reset(owns ? stream : nullptr);

  if (stream && lengthOf(*stream) < 0) {
    stream->clear();
    bufferedSource_ = std::make_unique<ZRMemStream>(stream);
  }
  source_ = bufferedSource_ ? bufferedSource_.get() : stream;
  init();
}

void ZRZipFile::clear() {
  names_.clear();
  foldedNames_.clear();
  entries_.clear();
  contentTypes_ = ContentTypes::UNREAD;
  relationships_ = {};
}

void ZRZipFile::init() {
  clear();
  if (source_ && !readDirectory()) walkLocalHeaders();
}

bool ZRZipFile::readDirectory() {
  const std::streamoff length = lengthOf(*source_);
  const auto headers = readCentralDirectory(*source_, length);
  // Any number of headers could point at one long name. Sound names fit into the archive together.
  std::streamoff nameBytes = 0;
  for (const auto& header : headers) {
    seekTo(*source_, header->getLocalHeaderOffset());
    ZRZipFileEntry& entry = addEntry();
    entry.setDirectoryEntry(*header);
    nameBytes += entry.fileNameLength_;
    if (nameBytes > length + UINT16_MAX) break;
  }
  return !headers.empty();
}

void ZRZipFile::walkLocalHeaders() {
  std::istream& source = *source_;
  for (seekTo(source, 0); source.good();) {
    const uint32_t signature = ZRZipEntry::getSignature(source);
    if (signature == ZRZipEntry::LOCAL_HEADER) {
      if (ZRZipFileEntry& entry = addEntry(); entry.hasDescriptor()) entry.seekDescriptor();
    } else if (signature == ZRZipEntry::DATA_DESCRIPTOR) {
      const ZRZipExtheaderEntry descriptor(source);
      if (source && !entries_.empty()) entries_.back()->setExtHeader(descriptor);
    } else if (isRecord(signature) || entries_.empty() || !seekSignature(source, isRecord)) {
      return;
    }
  }
}

ZRZipFileEntry& ZRZipFile::addEntry() {
  ZRZipFileEntry& entry = *entries_.emplace_back(createZipFileEntry());
  names_.emplace(toView(entry.getFileName()), &entry);
  // A look-up that ignores case may already have run, from a derived reader's hook.
  foldedNames_.clear();
  return entry;
}

ZRPtr<ZRZipFileEntry> ZRZipFile::createZipFileEntry() {
  return source_ ? new ZRZipFileEntry(*source_) : nullptr;
}

bool ZRZipFile::isZipFile(std::istream* stream) {
  return stream && startsArchive(ZRZipEntry::getSignature(*stream));
}

bool ZRZipFile::isZipFile(const UnicodeString& path) {
  FileStream file(toUtf8(path));
  return isZipFile(&file);
}

ZRZipFileEntry* ZRZipFile::getFileEntry(const UnicodeString& name) const {
  const auto found = names_.find(toView(name));
  return found == names_.end() ? nullptr : found->second;
}

ZRZipFileEntry* ZRZipFile::getFileEntry(const UnicodeString& name, bool ignoreCase) const {
  if (!ignoreCase) return getFileEntry(name);
  // Names equal under full case folding are those whose folded forms are equal. Building the index
  // once keeps a look-up for each part of a large package from walking all the others.
  if (foldedNames_.empty()) {
    for (const auto& [key, entry] : names_)
      foldedNames_.emplace(UnicodeString(entry->getFileName()).foldCase(), entry);
  }
  const auto findFolded = [this](const UnicodeString& sought) -> ZRZipFileEntry* {
    const auto found = foldedNames_.find(UnicodeString(sought).foldCase());
    return found == foldedNames_.end() ? nullptr : found->second;
  };
  ZRZipFileEntry* entry = findFolded(name);
  return entry || name[0] != u'/' ? entry : findFolded(name.tempSubString(1));
}

}  // namespace DAZodadeNS
