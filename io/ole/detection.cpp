// Telling a compound file, and the kind of document in it.

#include <istream>

#include "dazodade/io/compound_file.h"
#include "dazodade/io/mem_stream.h"

#include "io/ole/header.h"

namespace DAZodadeNS {
namespace {

// That of a CurrentUserAtom (MS-PPT 2.3.2).
constexpr int32_t kSmallestCurrentUser = 20;

bool hasStream(ZROleCompFile& file, const ZROleDirPath& path, int32_t smallestSize = 0) {
  const std::unique_ptr<ZROleCompStream> stream(file.OLEopenStream(&path));
  return stream && stream->GetStreamSize() >= smallestSize;
}

bool isPresentation(ZROleCompFile& file) {
  if (hasStream(file, {2, {"PP97_DUALSTORAGE", "Current User"}}))
    return hasStream(file, {2, {"PP97_DUALSTORAGE", "PowerPoint Document"}});
  return hasStream(file, {1, {"Current User"}}, kSmallestCurrentUser) &&
         hasStream(file, {1, {"PowerPoint Document"}});
}

}  // namespace

bool ZROleCompFile::isOLEUri(std::istream& stream) try {
  std::string header(kOleHeaderSize, '\0');
  return !stream.eof() && stream.read(header.data(), kOleHeaderSize) &&
         header.starts_with(kOleSignature);
} catch (...) {
  return false;
}

bool ZROleCompFile::isOLEUri(const ZRUri& uri) {
  const std::unique_ptr<std::istream> stream(uri.getIStream());
  return stream && isOLEUri(*stream);
}

ZROleCompFile::OLEDOCUMENT_TYPE ZROleCompFile::detectOLEDocument(std::istream& stream) try {
  ZRWqStreamIOobj io(&stream);
  ZROleCompFile file;
  if (!file.OLEopen(&io)) return OLEDOC_NONE;

  const auto has = [&file](const char* name) { return hasStream(file, {1, {name}}); };
  if (has("EncryptedPackage") && has("EncryptionInfo")) return OLEDOC_ENCRYPTED_PACKAGE;
  if (has("WordDocument")) return OLEDOC_WORD;
  if (has("Workbook")) return OLEDOC_EXCEL;
  if (isPresentation(file)) return OLEDOC_POWERPOINT;
  return has("DocumentViewStyles") ? OLEDOC_VIEW_STYLES : OLEDOC_NONE;
} catch (...) {
  return OLEDOC_NONE;
}

ZROleCompFile::OLEDOCUMENT_TYPE ZROleCompFile::detectOLEDocument(const ZRUri& uri) {
  const std::unique_ptr<std::istream> stream(uri.getIStream());
  if (!stream) return OLEDOC_NONE;
  if (uri.isFile()) return detectOLEDocument(*stream);
  // A download or an archive entry cannot seek.
  ZRMemStream buffered(stream.get());
  return detectOLEDocument(buffered);
}

}  // namespace DAZodadeNS
