// ZIP archives, and Office packages.

#include <memory>
#include <sstream>

#include "fuzz/fuzz.h"

namespace DAZodadeNS::fuzz {

void run(std::string_view input) {
  // Entries may overlap, so that there is more to read than the archive is long.
  constexpr unsigned kMostEntries = 32;
  ZRZipFile archive(new std::istringstream(std::string(input)), true);
  archive.detectOOXDocument();
  archive.getAppVersion();
  for (unsigned i = 0; i < kMostEntries && i < archive.getFileEntryCount(); ++i) {
    ZRZipFileEntry* entry = archive.getFileEntry(i);
    require(archive.getFileEntry(entry->getFileName(), true), "an entry is found by its name");
    archive.getContentType(entry);
    archive.getRelationshipTargetFromId(u"rId1", entry);
    const std::unique_ptr<std::istream> fresh(entry->getUncompressedStream(true));
    require(readSome(*fresh) == readSome(*entry->getUncompressedStream(false)),
            "both streams of an entry agree");
  }
}

}  // namespace DAZodadeNS::fuzz
