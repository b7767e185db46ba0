#include "io/zip/jar.h"

#include <algorithm>

#include "dazodade/io/mem_stream.h"
#include "dazodade/io/zip_file.h"

#include "foundation/text.h"
#include "io/uri/opening.h"
#include "io/uri/uri_text.h"

namespace DAZodadeNS {
namespace {

// Removes the text before the first separator from `rest`, and the separator with it.
UnicodeString takeLevel(std::u16string_view& rest) {
  const std::u16string_view level = rest.substr(0, rest.find(kJarSeparator));
  rest.remove_prefix(std::min(rest.size(), level.size() + kJarSeparator.size()));
  return toUnicodeString(level);
}

std::unique_ptr<std::istream> openEntry(std::unique_ptr<std::istream> source,
                                        const UnicodeString& name) {
  if (source->tellg() < 0)
    source =
        std::make_unique<ZRMemStream>(source.release(), ZRMemStreamBuf::DEFAULT_GROW_BYTES, true);
  if (!ZRZipFile::isZipFile(source.get())) return nullptr;
  const ZRZipFile archive(source.get(), false);
  ZRZipFileEntry* entry = archive.getFileEntry(name);
  // Resolving a reference escapes its blanks, which the entry's name has as they are.
  if (!entry) entry = archive.getFileEntry(ZRUri::unescape(name));
  return std::unique_ptr<std::istream>(entry ? entry->getUncompressedStream(true) : nullptr);
}

}  // namespace

std::unique_ptr<std::istream> openJarUri(std::u16string_view uri, ZRUri::ContentInfo* info,
                                         UnicodeString* errorText) {
  // The separators say how deep the archives nest; a repeated scheme adds nothing.
  while (isJarSchemeString(uri)) uri = trimUriString(uri.substr(kJarScheme.size()));
  std::unique_ptr<std::istream> stream(ZRUri(takeLevel(uri)).getIStream(info, errorText));
  if (!stream || uri.empty()) return stream;

  while (stream && !uri.empty()) stream = openEntry(std::move(stream), takeLevel(uri));
  if (stream) resetContentInfo(info, ZREmptyString::EMPTY_VALUE);
  return stream;
}

}  // namespace DAZodadeNS
