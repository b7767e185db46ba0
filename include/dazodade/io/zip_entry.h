// The records of a ZIP archive (PKWARE's APPNOTE, 4.3). Each is read by its constructor, from where
// the stream stands; fields that the stream lacks read as zero.

#pragma once

#include <cstdint>
#include <ios>
#include <map>
#include <memory>

#include "dazodade/export.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

class ZRInflaterStream;
class ZipDataStream;
struct ZipData;

/// What the records share. Each reads its record from where the stream stands; the stream is not
/// owned, and must outlive the record. A record cut short gives 0 for what is missing, and leaves
/// the stream failed.
class ZR_API ZRZipEntry : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRZipEntry, ZRRCObject, 0x3dbe4cc1)

  enum Signature : uint32_t {
    LOCAL_HEADER = 0x04034b50,
    DIRECTORY_HEADER = 0x02014b50,
    END_OF_DIRECTORY = 0x06054b50,
    DATA_DESCRIPTOR = 0x08074b50,
  };

  /// The three fields that an archive may state up to three times for an entry.
  struct Sums {
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
  };

  explicit ZRZipEntry(std::istream& stream);

  uint32_t getSignature() const { return signature_; }
  /// The next four bytes, which stay unread. If there are fewer: 0, and the stream has failed.
  static uint32_t getSignature(std::istream& stream);

protected:
  uint16_t read16();
  uint32_t read32() { return read32(stream_); }
  static uint32_t read32(std::istream& stream);

  std::istream& stream_;
  std::streamoff start_;
  uint32_t signature_;
};

/// A header in the central directory.
class ZR_API ZRZipDirectoryEntry : public ZRZipEntry {
public:
  explicit ZRZipDirectoryEntry(std::istream& stream);

  const Sums& getSums() const { return sums_; }
  uint32_t getLocalHeaderOffset() const { return localHeaderOffset_; }

private:
  Sums sums_;
  uint32_t localHeaderOffset_ = 0;
};

/// The record that ends the central directory, without its comment.
class ZR_API ZRZipEndDirectoryEntry : public ZRZipEntry {
public:
  explicit ZRZipEndDirectoryEntry(std::istream& stream);

  uint32_t getDirectoryOffset() const { return directoryOffset_; }

private:
  uint32_t directoryOffset_ = 0;
};

/// A data descriptor with its signature.
class ZR_API ZRZipExtheaderEntry : public ZRZipEntry {
public:
  explicit ZRZipExtheaderEntry(std::istream& stream);

  const Sums& getSums() const { return sums_; }

private:
  Sums sums_;
};

/// The relationships of a package or of one of its parts. The first of each key counts.
struct ZRZipRelationships {
  using Map = std::map<UnicodeString, UnicodeString>;

  Map targetById;
  Map targetByType;
  Map modeByTarget;
};

/// A file in an archive. It reads its data from the archive's stream when asked, and so is of use
/// only while its ZRZipFile stays open, even if a reference keeps it longer.
class ZR_API ZRZipFileEntry : public ZRZipEntry {
public:
  ZR_DECLARE_TYPE(ZRZipFileEntry, ZRZipEntry, 0xd8c59e0c)

  enum CMETHOD : uint16_t { STORED = 0, DEFLATED = 8 };

  /// Reads a local header, and skips as much data as that announces. Where there is none, the entry
  /// has no name and its streams are bad.
  explicit ZRZipFileEntry(std::istream& stream);
  ~ZRZipFileEntry() override;

  const UnicodeString& getFileName() const { return fileName_; }
  CMETHOD getCompressionMethod() const { return method_; }
  /// These two are what the archive claims.
  uint32_t getCompressedSize() const { return sums_.compressedSize; }
  uint32_t getUncompressedSize() const { return sums_.uncompressedSize; }

  /// Each takes the sizes from a record that knows better than the local header.
  void setDirectoryEntry(const ZRZipDirectoryEntry& header) { setSums(header.getSums()); }
  void setExtHeader(const ZRZipExtheaderEntry& descriptor) { setSums(descriptor.getSums()); }

  /// The bytes as they are stored. A `fresh` stream is the caller's to delete, and outlives the
  /// archive. Otherwise it is the entry's one stream, rewound. Neither can seek; if the archive
  /// cuts the entry short, the stream ends with its bad flag set.
  std::istream* getCompressedStream(bool fresh);
  /// The same, inflated if the method is DEFLATED. Nothing is decrypted, and no CRC is checked.
  std::istream* getUncompressedStream(bool fresh);

protected:
  const UnicodeString& getContentType() const { return contentType_; }
  void setContentType(const UnicodeString& type) { contentType_ = type; }
  ZRZipRelationships::Map& getRelationshipsIdMap() { return relationships_.targetById; }
  ZRZipRelationships::Map& getRelationshipsTypeMap() { return relationships_.targetByType; }
  ZRZipRelationships::Map& getRelationshipsTargetMode() { return relationships_.modeByTarget; }

private:
  friend class ZRZipFile;

  void setSums(const Sums& sums);
  bool hasDescriptor() const;
  bool seekDescriptor();
  ZipData readCompressedData();

  uint16_t flags_ = 0;
  CMETHOD method_ = STORED;
  uint16_t fileNameLength_ = 0;
  bool sizesKnown_ = false;
  Sums sums_;
  /// Negative if the header is missing or cut short.
  std::streamoff dataStart_ = -1;
  UnicodeString fileName_;
  UnicodeString contentType_;
  ZRZipRelationships relationships_;
  std::unique_ptr<ZipDataStream> compressedStream_;
  std::unique_ptr<ZRInflaterStream> inflaterStream_;
};

}  // namespace DAZodadeNS
