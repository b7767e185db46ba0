#include "dazodade/io/property_set.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <unicode/ucnv.h>

#include "io/ole/property_set_stream.h"

namespace DAZodadeNS {
namespace {

// MS-OLEPS 2.15.
enum PropertyType : uint32_t {
  VT_I2 = 2,
  VT_I4 = 3,
  VT_LPSTR = 30,
  VT_LPWSTR = 31,
  VT_BLOB = 65,
  VT_VECTOR = 0x1000,
};

constexpr const char* kDefaultConverter = "cp932";
constexpr std::string_view kHyperlinks = "_PID_HLINKS";

using Summary = ZROleSummaryInformation;

bool isServed(uint32_t id) {
  return (id >= Summary::CODE_PAGE && id <= Summary::REVISION_NUMBER) ||
         (id >= Summary::PAGE_COUNT && id <= Summary::CHARACTER_COUNT) ||
         id == Summary::APPLICATION_NAME || id == Summary::SECURITY;
}

// Block by block, since the stream's size is only a claim.
std::string readAll(ZROleCompStream& stream) {
  constexpr size_t kBlockSize = 4096;
  std::string bytes;
  unsigned char block[kBlockSize];
  while (const int count = stream.OLEread(block, sizeof block))
    bytes.append(reinterpret_cast<const char*>(block), count);
  return bytes;
}

// Windows code pages that ICU knows by their standard names only.
constexpr struct {
  uint16_t codePage;
  const char* converter;
} kStandardCodePages[] = {
    {20932, "EUC-JP"},      {20936, "GB2312"},      {28591, "ISO-8859-1"},  {50220, "ISO-2022-JP"},
    {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {51932, "EUC-JP"},
    {51936, "GB2312"},      {52936, "HZ"},
};

// The number is Windows's. ICU's "cp" names are IBM's, which agree only for some code pages.
std::string converterOf(uint16_t codePage) {
  for (const auto& [number, converter] : kStandardCodePages)
    if (number == codePage) return converter;
  for (const char* prefix : {"windows-", "cp"}) {
    std::string name = prefix + std::to_string(codePage);
    UErrorCode status = U_ZERO_ERROR;
    if (icu::LocalUConverterPointer(ucnv_open(name.c_str(), &status)).isValid()) return name;
  }
  return kDefaultConverter;
}

UnicodeString upToNul(UnicodeString text) {
  if (const int32_t nul = text.indexOf(u'\0'); nul >= 0) text.truncate(nul);
  return text;
}

// MS-OLEPS 2.7: a count of 16-bit units that includes the terminator, padded to four bytes.
std::string_view takeWideString(FieldReader& in) {
  const uint64_t length = in.read<uint32_t>();
  return in.take((length + length % 2) * sizeof(char16_t));
}

UnicodeString decodeWideString(std::string_view bytes, bool littleEndian) {
  FieldReader units(bytes, littleEndian);
  UnicodeString text;
  while (units.remaining() > 0) text.append(units.read<char16_t>());
  return upToNul(text);
}

// A 16-bit integer is padded to four bytes. Read as four little-endian bytes, the padding lands in
// the high bits, where the sign that some writers pad with does no harm; byte-reversed, it would
// land in the low ones, so there only the two are read.
uint32_t readInteger(FieldReader& in, uint32_t type) {
  if (type != VT_I2 || in.isLittleEndian()) return in.read<uint32_t>();
  const auto number = in.read<uint16_t>();
  in.skip(sizeof(uint16_t));
  return number;
}

// An element as stored: an integer, or the bytes of a text.
struct Element {
  uint32_t number = 0;
  std::string_view text;
};

Element takeElement(FieldReader& in, uint32_t type) {
  if (type == VT_LPWSTR) return {0, takeWideString(in)};
  const uint32_t number = readInteger(in, type);
  return {number, type == VT_LPSTR ? in.take(number) : std::string_view()};
}

// Only the last element is decoded. Every element takes bytes from `in`, so a false count ends with
// them.
std::optional<ZRValue> readLastElement(FieldReader in, uint32_t type, uint32_t count,
                                       const std::string& converter) {
  constexpr PropertyType kServedTypes[] = {VT_I2, VT_I4, VT_LPSTR, VT_LPWSTR};
  if (count == 0 || std::ranges::find(kServedTypes, type) == std::end(kServedTypes))
    return std::nullopt;
  Element last;
  for (; count > 0 && !in.failed(); --count) last = takeElement(in, type);
  if (in.failed()) return std::nullopt;
  if (type == VT_LPWSTR) return ZRValue(decodeWideString(last.text, in.isLittleEndian()));
  if (type != VT_LPSTR) return ZRValue(last.number);
  // The terminator is sought after decoding: in UTF-16, zero bytes are parts of letters.
  return ZRValue(
      upToNul({last.text.data(), static_cast<int32_t>(last.text.size()), converter.c_str()}));
}

bool readHyperlinks(FieldReader blob, std::vector<UnicodeString>& links) {
  for (auto count = blob.skip(sizeof(uint32_t)).read<uint32_t>(); count > 0; --count) {
    const auto type = blob.read<uint32_t>();
    if (type == VT_I4) blob.skip(sizeof(int32_t));
    const UnicodeString text = type == VT_LPWSTR
                                   ? decodeWideString(takeWideString(blob), blob.isLittleEndian())
                                   : UnicodeString();
    if (blob.failed()) break;
    if (!text.isEmpty()) links.push_back(text);
  }
  return !blob.failed();
}

bool isHyperlinkList(const PropertySetStream::Section& section,
                     const PropertySetStream::Property& property) {
  const auto entry = section.dictionary.find(property.id);
  if (property.id <= Summary::CODE_PAGE || entry == section.dictionary.end()) return false;
  const std::string_view name = entry->second.substr(0, kHyperlinks.size() + 1);
  return property.type == VT_BLOB && name.substr(0, name.find('\0')) == kHyperlinks;
}

}  // namespace

ZROleSummaryInformation::ZROleSummaryInformation() = default;

ZROleSummaryInformation::~ZROleSummaryInformation() = default;

int ZROleSummaryInformation::init(ZROleCompFile* file, const char* streamName) {
  const ZROleDirPath path = {1, {streamName}};
  const std::unique_ptr<ZROleCompStream> source(file ? file->OLEopenStream(&path) : nullptr);
  stream_ = source ? std::make_unique<PropertySetStream>(readAll(*source)) : nullptr;
  return getSummaryInformation();
}

int ZROleSummaryInformation::initSummaryInformation(ZROleCompFile* file) {
  const int result = init(file, "\5SummaryInformation");
  documentSummary_ = false;
  codePage_ = kDefaultConverter;
  // The property has 16 bits, which some writers pad with its sign.
  if (ZRValue number; getProperty(CODE_PAGE, number) == SUCCEEDED && number.isInteger())
    codePage_ = converterOf(static_cast<uint16_t>(number.getIntegerValue()));
  return result;
}

int ZROleSummaryInformation::initDocumentSummaryInformation(ZROleCompFile* file) {
  documentSummary_ = true;
  return init(file, "\5DocumentSummaryInformation");
}

int ZROleSummaryInformation::getSummaryInformation() {
  return stream_ && stream_->parse() ? SUCCEEDED : FAILED;
}

int ZROleSummaryInformation::getProperty(uint32_t id, ZRValue& value) const {
  if (!stream_ || documentSummary_ || !isServed(id)) return FAILED;
  for (const auto& [properties, hasDictionary, dictionary] : stream_->sections()) {
    const auto property = std::ranges::find(properties, id, &PropertySetStream::Property::id);
    if (hasDictionary || property == properties.end()) continue;

    FieldReader in = property->value;
    const uint32_t count = property->type & VT_VECTOR ? in.read<uint32_t>() : 1;
    if (in.failed()) continue;
    const auto last = readLastElement(in, property->type & ~VT_VECTOR, count, codePage_);
    if (last) value = *last;
    return last ? SUCCEEDED : FAILED;
  }
  return FAILED;
}

int ZROleSummaryInformation::getHyperLinks(std::vector<UnicodeString>& links) const {
  if (!stream_) return FAILED;
  for (const auto& section : stream_->sections())
    for (const auto& property : section.properties)
      if (isHyperlinkList(section, property))
        return readHyperlinks(property.value, links) ? SUCCEEDED : FAILED;
  return FAILED;
}

void ZROlePropertySet::init(ZROleCompFile* file) {
  Summary summary;
  if (summary.initSummaryInformation(file) != Summary::SUCCEEDED) return;
  const std::pair<uint32_t, UnicodeString*> fields[] = {
      {Summary::TITLE, &title_},
      {Summary::SUBJECT, &subject_},
      {Summary::AUTHOR, &author_},
      {Summary::KEYWORDS, &keywords_},
  };
  for (const auto& [id, field] : fields)
    if (ZRValue value; summary.getProperty(id, value) == Summary::SUCCEEDED)
      *field = value.toString();
}

}  // namespace DAZodadeNS
