// An archive as a package of the Open Packaging Conventions (ECMA-376).

#include <algorithm>
#include <istream>
#include <string>
#include <string_view>

#include <unicode/uchar.h>

#include "dazodade/io/uri.h"
#include "dazodade/io/zip_file.h"

#include "foundation/text.h"
#include "io/zip/part_reader.h"
#include "io/zip/source.h"

namespace DAZodadeNS {
namespace {

using TextMap = ZRZipRelationships::Map;

constexpr const char16_t* kContentTypesPart = u"[Content_Types].xml";
constexpr const char16_t* kApplicationPart = u"docProps/app.xml";
constexpr const char16_t* kContentTypesNamespace =
    u"http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char16_t* kRelationshipsNamespace =
    u"http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char16_t* kInternal = u"Internal";

constexpr struct {
  const char16_t* relationshipType;
  bool strict;
} kMainPartRelationships[] = {
    {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument", false},
    {u"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument", true},
};

constexpr struct {
  ZRZipFile::OOXDOCUMENT_TYPE type;
  const char16_t* contentType;
} kDocumentTypes[] = {
    {ZRZipFile::OOX_DOCX,
     u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
    {ZRZipFile::OOX_DOCM, u"application/vnd.ms-word.document.macroEnabled.main+xml"},
    {ZRZipFile::OOX_DOTX,
     u"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"},
    {ZRZipFile::OOX_DOTM, u"application/vnd.ms-word.template.macroEnabledTemplate.main+xml"},
    {ZRZipFile::OOX_XLSX,
     u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
    {ZRZipFile::OOX_XLSM, u"application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
    {ZRZipFile::OOX_XLTX,
     u"application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
    {ZRZipFile::OOX_XLTM, u"application/vnd.ms-excel.template.macroEnabled.main+xml"},
    {ZRZipFile::OOX_XLSB, u"application/vnd.ms-excel.sheet.binary.macroEnabled.main"},
    {ZRZipFile::OOX_PPTX,
     u"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"},
    {ZRZipFile::OOX_PPTM, u"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml"},
    {ZRZipFile::OOX_PPSX,
     u"application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml"},
    {ZRZipFile::OOX_PPSM, u"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml"},
    {ZRZipFile::OOX_POTX,
     u"application/vnd.openxmlformats-officedocument.presentationml.template.main+xml"},
    {ZRZipFile::OOX_POTM, u"application/vnd.ms-powerpoint.template.macroEnabled.main+xml"},
    {ZRZipFile::OOX_THMX, u"application/vnd.openxmlformats-officedocument.themeManager+xml"},
};

const UnicodeString& valueOr(const TextMap& map, const UnicodeString& key,
                             const UnicodeString& otherwise = ZREmptyString::EMPTY_VALUE) {
  const auto found = map.find(key);
  return found == map.end() ? otherwise : found->second;
}

struct ContentTypeList {
  TextMap byExtension;
  TextMap byPartName;
};

// Each of these reads one element, and says whether it was in order.

bool readContentType(PartReader& element, ContentTypeList& list) {
  if (element.namespaceUri() != kContentTypesNamespace) return false;
  if (element.depth() == 1) return element.name().caseCompare(u"Types", U_FOLD_CASE_DEFAULT) == 0;

  const UnicodeString type = element.attribute(u"ContentType");
  if (element.depth() != 2 || type.isEmpty()) return false;
  if (element.name() == u"Default") {
    const UnicodeString extension = element.attribute(u"Extension");
    if (extension.isEmpty()) return false;
    list.byExtension.emplace(extension[0] == u'.' ? extension : u"." + extension, type);
    return true;
  }
  const UnicodeString part = element.attribute(u"PartName");
  if (element.name() != u"Override" || part.isEmpty()) return false;
  list.byPartName[UnicodeString(part, part[0] == u'/' ? 1 : 0)] = type;
  return true;
}

// RFC 3986 section 5.2.4, on a path that begins with "/": a ".." at the top goes no higher. Every
// segment in the output begins with its '/'.
std::u16string removeDotSegments(std::u16string_view path) {
  std::u16string output;
  const auto dropLastSegment = [&] { output.resize(output.empty() ? 0 : output.rfind(u'/')); };
  while (!path.empty()) {
    if (path.starts_with(u"/./") || path == u"/.") {
      path = path.size() > 2 ? path.substr(2) : u"/";
    } else if (path.starts_with(u"/../") || path == u"/..") {
      path = path.size() > 3 ? path.substr(3) : u"/";
      dropLastSegment();
    } else {
      const size_t next = std::min(path.find(u'/', 1), path.size());
      output += path.substr(0, next);
      path.remove_prefix(next);
    }
  }
  return output;
}

// Part names are absolute paths within the package (ECMA-376 Part 2), resolved as RFC 3986 has it,
// so no ".." climbs out of the package. The entries' names lack the first '/', and so does the
// result unless the target or the source part began with it.
UnicodeString resolveTarget(const ZRUri& sourcePart, const UnicodeString& target) {
  const ZRUri merged(sourcePart, target);
  if (merged.isAbsolute()) return merged.toString();
  const std::u16string_view text = toView(merged.toString());
  const size_t pathEnd = std::min(text.find_first_of(u"?#"), text.size());
  const bool rooted = text.starts_with(u'/');
  std::u16string path(rooted ? 0 : 1, u'/');
  path = removeDotSegments(path.append(text.substr(0, pathEnd)));
  path.erase(0, rooted ? 0 : 1);
  return toUnicodeString(path.append(text.substr(pathEnd)));
}

bool readRelationship(PartReader& element, const ZRUri* sourcePart, ZRZipRelationships& list) {
  if (element.namespaceUri() != kRelationshipsNamespace) return false;
  if (element.depth() == 1) return element.name() == u"Relationships";
  if (element.depth() != 2 || element.name() != u"Relationship") return true;

  const UnicodeString id = element.attribute(u"Id");
  const UnicodeString type = element.attribute(u"Type");
  const UnicodeString mode = element.attribute(u"TargetMode");
  UnicodeString target = element.attribute(u"Target");
  if (id.isEmpty() || type.isEmpty() || target.isEmpty()) return false;
  if (sourcePart && (mode.isEmpty() || mode == kInternal))
    target = resolveTarget(*sourcePart, target);

  list.targetById.emplace(id, target);
  list.targetByType.emplace(type, target);
  if (!mode.isEmpty()) list.modeByTarget.emplace(target, mode);
  return true;
}

// The package's own are those of the empty name: "_rels/.rels".
UnicodeString relationshipsPartOf(UnicodeString name) {
  return name.insert(name.lastIndexOf(u'/') + 1, u"_rels/") + u".rels";
}

}  // namespace

const UnicodeString& ZRZipFile::getContentType(ZRZipFileEntry* entry) {
  if (entry && contentTypes_ == ContentTypes::UNREAD) setContentType();
  return entry && contentTypes_ == ContentTypes::READ ? entry->getContentType()
                                                      : ZREmptyString::EMPTY_VALUE;
}

void ZRZipFile::setContentType() {
  ZRZipFileEntry* part = getFileEntry(kContentTypesPart, true);
  contentTypes_ = part ? ContentTypes::READ : ContentTypes::MISSING;
  ContentTypeList list;
  const bool isWhole =
      PartReader::read(part, [&](PartReader& element) { return readContentType(element, list); });

  for (const auto& [name, type] : list.byPartName)
    if (ZRZipFileEntry* entry = getFileEntry(name)) entry->setContentType(type);
  // What was not read may have overridden the defaults.
  if (!isWhole) return;
  for (const auto& entry : entries_) {
    const UnicodeString& name = entry->getFileName();
    if (const int32_t dot = name.lastIndexOf(u'.'); dot >= 0 && entry->getContentType().isEmpty())
      entry->setContentType(valueOr(list.byExtension, name.tempSubString(dot)));
  }
}

void ZRZipFile::makeRelationships(ZRZipFileEntry* source, bool /*flag*/) const {
  ZRZipRelationships& list = source ? source->relationships_ : relationships_;
  if (!list.targetById.empty() || !list.targetByType.empty()) return;
  const UnicodeString& name = source ? source->getFileName() : ZREmptyString::EMPTY_VALUE;
  const ZRUri base(name);
  // Part names compare without regard to ASCII case (ECMA-376 Part 2), and programs that write
  // "Sheet1.xml" beside "_rels/sheet1.xml.rels" exist; a part of exactly the name still wins.
  // The package's own relationships keep their one exact name.
  const UnicodeString partName = relationshipsPartOf(name);
  ZRZipFileEntry* part = getFileEntry(partName);
  if (!part && source) part = getFileEntry(partName, true);
  PartReader::read(part, [&](PartReader& element) {
    return readRelationship(element, source ? &base : nullptr, list);
  });
}

ZRZipRelationships& ZRZipFile::relationshipsOf(ZRZipFileEntry* source) const {
  makeRelationships(source);
  return source ? source->relationships_ : relationships_;
}

const UnicodeString& ZRZipFile::getRelationshipTargetFromId(const UnicodeString& id,
                                                            ZRZipFileEntry* source) const {
  return valueOr(relationshipsOf(source).targetById, id);
}

const UnicodeString& ZRZipFile::getRelationshipTargetFromType(const UnicodeString& type,
                                                              ZRZipFileEntry* source) const {
  return valueOr(relationshipsOf(source).targetByType, type);
}

const UnicodeString& ZRZipFile::getRelationshipTargetMode(const UnicodeString& target,
                                                          ZRZipFileEntry* source) const {
  static const UnicodeString internal = kInternal;
  return valueOr(relationshipsOf(source).modeByTarget, target, internal);
}

ZRZipFileEntry* ZRZipFile::getOfficeDocument(bool* strict) const {
  for (const auto& relationship : kMainPartRelationships) {
    const UnicodeString& target = getRelationshipTargetFromType(relationship.relationshipType);
    if (ZRZipFileEntry* entry = target.isEmpty() ? nullptr : getFileEntry(target, true)) {
      if (strict) *strict = relationship.strict;
      return entry;
    }
  }
  return nullptr;
}

UnicodeString ZRZipFile::getAppVersion() {
  UnicodeString version;
  PartReader::read(getFileEntry(kApplicationPart), [&](PartReader& element) {
    if (element.name() == u"AppVersion") version = element.readText();
    return version.isEmpty();
  });
  return version;
}

ZRZipFile::OOXDOCUMENT_TYPE ZRZipFile::detectOOXDocument() {
  const UnicodeString& mainType = getContentType(getOfficeDocument());
  for (const auto& [type, contentType] : kDocumentTypes)
    if (mainType == contentType) return type;
  return OOX_NONE;
}

ZRZipFile::OOXDOCUMENT_TYPE ZRZipFile::detectOOXDocument(const UnicodeString& path) {
  return ZRZipFile(path).detectOOXDocument();
}

ZRZipFile::OOXDOCUMENT_TYPE ZRZipFile::detectOOXDocument(const char* path) {
  return ZRZipFile(path).detectOOXDocument();
}

ZRZipFile::OOXDOCUMENT_TYPE ZRZipFile::detectOOXDocument(std::istream* stream) {
  if (!stream) return OOX_NONE;
  const std::streamoff position = stream->tellg();
  const OOXDOCUMENT_TYPE type = ZRZipFile(stream, false).detectOOXDocument();
  seekTo(*stream, position);
  return type;
}

}  // namespace DAZodadeNS

int cfunc_detectOOXDocument(const char* path) noexcept try {
  return DAZodadeNS::ZRZipFile::detectOOXDocument(path);
} catch (...) {
  return DAZodadeNS::ZRZipFile::OOX_NONE;
}

int cfunc_detectOOXDocumentW(const char16_t* path) noexcept try {
  return DAZodadeNS::ZRZipFile::detectOOXDocument(icu::UnicodeString(path));
} catch (...) {
  return DAZodadeNS::ZRZipFile::OOX_NONE;
}
