#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/ptr.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/zip_entry.h"

namespace DAZodadeNS {

/// Reads a ZIP archive, and the Office Open XML package (ECMA-376) that it may be. The archive
/// begins at the first byte of its source, and has no ZIP64 records.
///
/// No error is raised: what is missing or corrupt gives no entries, null, or an empty text. The
/// entries, and the texts that are returned by reference, belong to the archive and are valid until
/// the next open(). One thread at a time uses an archive and its entries, even through const.
class ZR_API ZRZipFile {
public:
  /// By the content type of the main part.
  enum OOXDOCUMENT_TYPE : int {
    OOX_NONE = 0,
    OOX_DOCX = 1,
    OOX_DOCM = 2,
    OOX_DOTX = 3,
    OOX_DOTM = 4,
    OOX_XLSX = 5,
    OOX_XLSM = 6,
    OOX_XLTX = 7,
    OOX_XLTM = 8,
    OOX_XLSB = 9,
    OOX_PPTX = 10,
    OOX_PPTM = 11,
    OOX_PPSX = 12,
    OOX_PPSM = 13,
    OOX_POTX = 14,
    OOX_POTM = 15,
    OOX_THMX = 16,
  };

  ZRZipFile();
  /// These call open(), too early for a derived class's overrides: it calls open() itself.
  explicit ZRZipFile(const UnicodeString& path) : ZRZipFile() { open(path); }
  explicit ZRZipFile(const char* path) : ZRZipFile() { open(path); }
  ZRZipFile(std::istream* stream, bool owns) : ZRZipFile() { open(stream, owns); }
  ZRZipFile(const ZRZipFile&) = delete;
  ZRZipFile& operator=(const ZRZipFile&) = delete;
  virtual ~ZRZipFile();

  /// Reads the local header at which the source stands. A derived reader may make its own kind.
  virtual ZRPtr<ZRZipFileEntry> createZipFileEntry();

  /// Reads the directory and the headers, but no content. Without a directory, the entries are
  /// found by walking from one header to the next.
  void open(const UnicodeString& path);
  void open(const char* path) { open(UnicodeString(path)); }
  /// Unless the archive `owns` it, the stream must outlive its use. One that cannot seek is read
  /// into memory.
  void open(std::istream* stream, bool owns);

  /// Whether a ZIP record stands at the stream's position, which does not change.
  static bool isZipFile(std::istream* stream);
  static bool isZipFile(const UnicodeString& path);
  static bool isZipFile(const char* path) { return isZipFile(UnicodeString(path)); }

  size_t getFileEntryCount() const { return entries_.size(); }
  /// In the order of the archive; null for an index out of range.
  ZRZipFileEntry* getFileEntry(unsigned int index) const {
    return index < entries_.size() ? entries_[index].get() : nullptr;
  }
  /// The first entry called `name`, or null.
  ZRZipFileEntry* getFileEntry(const UnicodeString& name) const;
  /// With `ignoreCase`, a leading '/' is also forgiven, and of several matches the one whose name
  /// sorts first is taken.
  ZRZipFileEntry* getFileEntry(const UnicodeString& name, bool ignoreCase) const;

  // The package. Reading its parts opens nothing outside the archive.

  const UnicodeString& getContentType(ZRZipFileEntry* entry);

  /// Among the relationships of the part `source`, whose internal targets are resolved against its
  /// name as ZRUri does it, then rid of their dot segments as RFC 3986 section 5.2.4 removes them
  /// from a part name: "../customXml/item1.xml" of "word/document.xml" is "customXml/item1.xml",
  /// and a ".." at the top of the package goes no higher. A leading '/' stays. If `source` is null,
  /// they are those of the package, whose targets stay as written. They are read from the part
  /// "_rels/<name>.rels" beside `source`, or from one whose name differs only in letter case; the
  /// package's own only from "_rels/.rels" itself.
  const UnicodeString& getRelationshipTargetFromId(const UnicodeString& id,
                                                   ZRZipFileEntry* source = nullptr) const;
  const UnicodeString& getRelationshipTargetFromType(const UnicodeString& type,
                                                     ZRZipFileEntry* source = nullptr) const;
  /// "Internal" unless a relationship says otherwise.
  const UnicodeString& getRelationshipTargetMode(const UnicodeString& target,
                                                 ZRZipFileEntry* source = nullptr) const;

  /// The main part, or null. If there is one, `strict` tells whether the package is in the strict
  /// form of ISO/IEC 29500.
  ZRZipFileEntry* getOfficeDocument(bool* strict = nullptr) const;
  /// That of the program that wrote the package, or empty.
  UnicodeString getAppVersion();

  OOXDOCUMENT_TYPE detectOOXDocument();
  static OOXDOCUMENT_TYPE detectOOXDocument(const UnicodeString& path);
  static OOXDOCUMENT_TYPE detectOOXDocument(const char* path);
  /// A stream that can seek is left where it stood.
  static OOXDOCUMENT_TYPE detectOOXDocument(std::istream* stream);

protected:
  /// Builds the list of entries.
  virtual void init();

  /// Reads "[Content_Types].xml" into the entries.
  void setContentType();
  /// Reads the relationships of `source`, or of the package. The flag has no effect.
  void makeRelationships(ZRZipFileEntry* source, bool flag = false) const;

  /// It can seek. Null until the first open().
  std::istream* source_ = nullptr;

private:
  enum class ContentTypes { UNREAD, MISSING, READ };

  void clear();
  bool readDirectory();
  void walkLocalHeaders();
  ZRZipFileEntry& addEntry();
  ZRZipRelationships& relationshipsOf(ZRZipFileEntry* source) const;

  std::unique_ptr<std::istream> ownedSource_;
  std::unique_ptr<std::istream> bufferedSource_;
  std::vector<ZRPtr<ZRZipFileEntry>> entries_;
  /// The keys are the entries' own names.
  std::map<std::u16string_view, ZRZipFileEntry*> names_;
  /// The keys are the names case-folded, each with the first of its entries in the order of
  /// names_. Made by the first look-up that ignores case.
  mutable std::map<UnicodeString, ZRZipFileEntry*> foldedNames_;
  ContentTypes contentTypes_ = ContentTypes::UNREAD;
  mutable ZRZipRelationships relationships_;
};

}  // namespace DAZodadeNS

/// The ZRZipFile::OOXDOCUMENT_TYPE of a file, for hosts that look functions up by name. Any failure
/// gives 0.
extern "C" ZR_API int cfunc_detectOOXDocument(const char* path) noexcept;
extern "C" ZR_API int cfunc_detectOOXDocumentW(const char16_t* path) noexcept;
