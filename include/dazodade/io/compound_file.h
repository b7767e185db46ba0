// Reads OLE compound files (MS-CFB): the older Office documents, and embedded objects.
//
// Nothing is thrown. A corrupt file gives false, null, -1 or a short count, in time and memory
// proportional to its length. One thread at a time uses a reader and its streams.

#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/io_object.h"
#include "dazodade/io/uri.h"

namespace DAZodadeNS {

class ZROleCompFile;

/// What stands in place of a sector's number.
enum ZROleSector : int32_t {
  OLE_FREE_SECTOR = -1,
  OLE_END_OF_CHAIN = -2,
  OLE_FAT_SECTOR = -3,
};

enum ZROleStorageType : int32_t {
  OLE_UNUSED = 0,
  OLE_STORAGE = 1,
  OLE_STREAM = 2,
  OLE_LOCK_BYTES = 3,
  OLE_PROPERTY = 4,
  OLE_ROOT = 5,
};

/// A GUID.
struct ZROLE_CLSID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};

/// The names of up to three storages and then of an entry, in the default code page:
/// {3, {"Macros", "VBA", "dir"}}. Letter case does not count.
struct ZROleDirPath {
  int32_t count;
  const char* names[4];
};

/// An entry of the directory. An identifier is an index into the directory, or -1 for none.
class ZR_API ZROleDirInfo {
public:
  static constexpr int ENTRY_SIZE = 128;

  /// Reads ENTRY_SIZE bytes. False if the name is too long for them.
  bool parse(const unsigned char* entry, bool littleEndian);

  /// Whether this entry is called `name`, in any letter case.
  bool compareName(const char* name) const;

  bool isStorage() const { return storageType_ == OLE_STORAGE; }
  bool isStream() const { return storageType_ == OLE_STREAM; }
  bool isRoot() const { return storageType_ == OLE_ROOT; }
  ZROleStorageType getStorageType() const { return storageType_; }
  const UnicodeString& getName() const { return name_; }
  int32_t getDirID() const { return dirID_; }
  void setDirID(int32_t id) { dirID_ = id; }
  int32_t getLeftSiblingID() const { return leftSiblingID_; }
  int32_t getRightSiblingID() const { return rightSiblingID_; }
  int32_t getChildID() const { return childID_; }
  /// These two are -1 and 0 except for a stream or the root.
  int32_t getStartSect() const { return startSect_; }
  uint32_t getStreamSize() const { return streamSize_; }

private:
  UnicodeString name_;
  ZROleStorageType storageType_ = OLE_UNUSED;
  int32_t dirID_ = -1;
  int32_t leftSiblingID_ = -1;
  int32_t rightSiblingID_ = -1;
  int32_t childID_ = -1;
  int32_t startSect_ = OLE_FREE_SECTOR;
  uint32_t streamSize_ = 0;
};

/// A stream inside a compound file, which must outlive it. Reads of several may be interleaved.
class ZR_API ZROleCompStream {
public:
  explicit ZROleCompStream(ZROleCompFile* file) : file_(file) {}
  ZROleCompStream(const ZROleCompStream&) = default;
  ZROleCompStream& operator=(const ZROleCompStream&) = default;
  virtual ~ZROleCompStream();

  /// Returns the new position, held within the stream, or -1. With SEEK_END, **a positive offset
  /// counts back from the end.**
  virtual int32_t OLEseek(int32_t offset, int origin);
  virtual int32_t OLEtell() { return pos_; }
  /// The count is short at the end of the stream, and where its sectors are missing.
  virtual int OLEread(unsigned char* buffer, unsigned int count);
  virtual int32_t GetStreamSize() { return size_; }
  /// Writes what follows the stream's header, whose first 16 bits are its length, to a new file.
  /// False unless all of it was read and written.
  virtual bool CopyToFile(unsigned char* path);
  /// Makes this the stream of that directory entry.
  virtual bool GetStreamChain(int32_t dirIndex);
  /// Follows the chain until its sector number `index` is known or it ends. False if it is broken
  /// or loops before that.
  virtual bool GetStreamChainIndex(int32_t index);

private:
  int32_t unitSize() const;
  int64_t sourceOffset(int32_t position);
  int32_t contiguousLength(int32_t wanted);

  ZROleCompFile* file_;
  std::vector<int32_t> chain_;
  std::unordered_set<int32_t> inChain_;
  int32_t nextSect_ = OLE_END_OF_CHAIN;
  int32_t size_ = 0;
  bool mini_ = false;
  int32_t pos_ = -1;
};

/// The reader. Its streams are closed before it is destroyed or opened again.
class ZR_API ZROleCompFile {
public:
  enum OLEDOCUMENT_TYPE : int {
    OLEDOC_NONE = 0,
    OLEDOC_WORD = 1,
    OLEDOC_EXCEL = 2,
    OLEDOC_POWERPOINT = 3,
    OLEDOC_VIEW_STYLES = 4,  ///< It has a "DocumentViewStyles" stream.
    OLEDOC_ENCRYPTED_PACKAGE = 11,
  };

  ZROleCompFile() = default;
  ZROleCompFile(const ZROleCompFile&) = delete;
  ZROleCompFile& operator=(const ZROleCompFile&) = delete;
  virtual ~ZROleCompFile();

  bool OLEopen(const char* path);
  bool OLEopen(const UnicodeString& path);
  /// `io` stays the caller's and must outlive the reader, which opens and closes it.
  bool OLEopen(ZRWqIOobj* io);
  /// Opens the source that OLEopen() has set, and reads its tables.
  bool OLEopenSub();

  /// Null if there is no such stream, or if it is empty. The caller passes it to OLEcloseStream().
  ZROleCompStream* OLEopenStream(const ZROleDirPath* path);
  /// The same for the presentation stream of the embedded object whose storage is `path`.
  ZROleCompStream* OLEopenObject(const ZROleDirPath* path);
  void OLEcloseStream(ZROleCompStream* stream) { delete stream; }

  /// -1 if there is no such entry.
  int32_t getDirIndex(const ZROleDirPath* path) const;
  /// Null for an index out of range.
  const ZROleDirInfo* getDirInfo(int32_t index) const;
  /// The sector after `sector` in its chain; -1 for one out of range.
  int32_t getNextBlock(int32_t sector, bool mini) const;

  bool SeekIO(int32_t offset, int origin) { return io_ && io_->Seek(offset, origin); }
  int ReadIO(char* buffer, int count) { return io_ ? io_->Read(buffer, count) : -1; }
  int ReadIO(unsigned char* buffer, int count) { return io_ ? io_->Read(buffer, count) : -1; }

  bool isLittleEndian() const { return header_.littleEndian; }
  /// The two bytes of the major version: "03 00".
  const char* getVersion() const { return header_.version.c_str(); }
  uint16_t getBlockShift(bool mini) const { return mini ? header_.miniShift : header_.blockShift; }
  int32_t getDirStartBlock() const { return header_.dirStartBlock; }
  int32_t getMiniFatCutoff() const { return header_.miniFatCutoff; }
  int32_t getMiniFatStartBlock() const { return header_.miniFatStartBlock; }
  int32_t getMiniFatBlockCount() const { return header_.miniFatBlockCount; }
  int32_t getIndirectFatStartBlock() const { return header_.indirectFatStartBlock; }
  int32_t getIndirectFatBlockCount() const { return header_.indirectFatBlockCount; }
  int32_t getFatBlockCount() const { return header_.fatBlockCount; }
  int32_t getBytesPerBlock() const { return header_.bytesPerBlock; }
  int32_t getBytesPerMini() const { return header_.bytesPerMini; }
  int32_t getMinisPerBlock() const { return header_.bytesPerBlock / header_.bytesPerMini; }
  int32_t getLongsPerBlock() const { return header_.bytesPerBlock / int32_t{sizeof(int32_t)}; }
  int32_t getMiniStartSect() const { return tables_.miniStartSect; }
  int32_t getDirCount() const { return static_cast<int32_t>(tables_.dirVec.size()); }
  const std::vector<ZROleDirInfo>& getDirVec() const { return tables_.dirVec; }

  /// Whether a whole header with the signature follows. The stream is left after it.
  static bool isOLEUri(std::istream& stream);
  static bool isOLEUri(const ZRUri& uri);
  /// Reads `stream`, which must be able to seek, from its first byte.
  static OLEDOCUMENT_TYPE detectOLEDocument(std::istream& stream);
  static OLEDOCUMENT_TYPE detectOLEDocument(const ZRUri& uri);

protected:
  bool parseHeader();
  bool readBlock(int32_t sector);
  bool buildFAT();
  bool buildMiniFAT();
  bool buildDirInfo();
  /// Searches the whole sibling tree under `entry`, since writers do not keep it in order.
  int32_t findDirEntryByName(const ZROleDirInfo* entry, const char* name) const;

private:
  friend class ZROleCompStream;

  struct Header {
    bool littleEndian = true;
    std::string version;
    uint16_t blockShift = 9;
    uint16_t miniShift = 6;
    int32_t dirStartBlock = -1;
    int32_t miniFatCutoff = 64;
    int32_t miniFatStartBlock = -1;
    int32_t miniFatBlockCount = 0;
    int32_t indirectFatStartBlock = -1;
    int32_t indirectFatBlockCount = 0;
    int32_t fatBlockCount = 0;
    int32_t bytesPerBlock = 512;
    int32_t bytesPerMini = 128;
  };

  struct Tables {
    std::vector<int32_t> fatSectors;
    std::vector<int32_t> fat;
    std::vector<int32_t> miniFat;
    std::vector<ZROleDirInfo> dirVec;
    int32_t miniStartSect = OLE_FREE_SECTOR;
    /// The sectors of the mini stream, as far as its chain is sound.
    std::vector<int32_t> miniStreamSectors;
  };

  bool openSource(ZRWqIOobj* io, std::unique_ptr<ZRWqIOobj> owned);
  bool checkHeader();
  bool readIndirectFat();
  bool appendTableBlock(int32_t sector, std::vector<int32_t>& table);
  std::vector<int32_t> followChain(int32_t start) const;
  int64_t sectorOffset(int64_t sector) const { return (sector + 1) * header_.bytesPerBlock; }
  bool seekSource(int64_t offset);
  ZROleCompStream* openEntry(int32_t index);

  ZRWqIOobj* io_ = nullptr;
  std::unique_ptr<ZRWqIOobj> ownedIO_;
  Header header_;
  Tables tables_;
  std::vector<unsigned char> block_;
};

}  // namespace DAZodadeNS
