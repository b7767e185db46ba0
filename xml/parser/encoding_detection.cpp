/*
 * Works out an input's encoding from its first bytes and from names. detectSignature() tries
 * tables of byte patterns in turn: byte-order marks, an opening "<", leading zeros, damaged marks;
 * the encoding that the caller named decides which of the later ones apply. findEncoding() maps a
 * name to an Encoding, and namesWideEncoding() builds on it but asks ICU about names outside the
 * table.
 */
#include <algorithm>
#include <string_view>

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include "dazodade/foundation/name_table.h"

#include "foundation/text.h"
#include "xml/parser/encodings.h"

namespace DAZodadeNS::markup {
namespace {

using enum Encoding;
using namespace std::string_view_literals;

// The other spellings of these have been folded by ZRUtil::getCanonicalEncoding().
constexpr std::pair<ZRNameEnum, Encoding> kEncodingNames[] = {
    {NAME_UTF_8, UTF_8},
    {NAME_ISO_10646_UCS_2, UTF_16},
    {NAME_UTF_16LE, UTF_16LE},
    {NAME_UTF_16BE, UTF_16BE},
    {NAME_ISO_10646_UCS_4, UTF_32},
    {NAME_UTF_32LE, UTF_32LE},
    {NAME_UTF_32BE, UTF_32BE},
    {NAME_US_ASCII, US_ASCII},
    {NAME_ISO_8859_1, ISO_8859_1},
    {NAME_ISO_8859_2, ISO_8859_2},
    {NAME_ISO_8859_3, ISO_8859_3},
    {NAME_ISO_8859_4, ISO_8859_4},
    {NAME_ISO_8859_5, ISO_8859_5},
    {NAME_ISO_8859_6, ISO_8859_6},
    {NAME_ISO_8859_7, ISO_8859_7},
    {NAME_ISO_8859_8, ISO_8859_8},
    {NAME_ISO_8859_9, ISO_8859_9},
    {NAME_ISO_8859_10, ISO_8859_10},
    {NAME_ISO_8859_13, ISO_8859_13},
    {NAME_ISO_8859_14, ISO_8859_14},
    {NAME_ISO_8859_15, ISO_8859_15},
    {NAME_ISO_8859_16, ISO_8859_16},
};

// Each is ASCII in lower case, as the WHATWG Encoding Standard lists them.
constexpr std::u16string_view kWindows1252Labels[] = {
    u"ansi_x3.4-1968", u"ascii",           u"cp1252",     u"cp819",     u"csisolatin1",
    u"ibm819",         u"iso-8859-1",      u"iso-ir-100", u"iso8859-1", u"iso88591",
    u"iso_8859-1",     u"iso_8859-1:1987", u"l1",         u"latin1",    u"us-ascii",
    u"windows-1252",   u"x-cp1252",
};

// The white space that the Encoding Standard strips from a label.
bool isLabelSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
}

// The bytes need the sv suffix, since a plain C string would end at the first zero: "<\0"sv is two
// bytes long.
struct Pattern {
  std::string_view bytes;
  Signature signature;
};

// In each table the first match counts.
constexpr Pattern kMarks[] = {
    {"\xEF\xBB\xBF"sv, {UTF_8, NAME_UTF_8, 3, 0}},
    {"\xFF\xFE\0\0"sv, {UTF_32LE, NAME_UTF_32, 4, 0}},
    {"\0\0\xFE\xFF"sv, {UTF_32BE, NAME_UTF_32, 4, 0}},
    {"\xFF\xFE"sv, {UTF_16LE, NAME_UTF_16, 2, 1}},
    {"\xFE\xFF"sv, {UTF_16BE, NAME_UTF_16, 2, 0}},
};

constexpr Signature kUtf16Le = {UTF_16LE, NAME_UTF_16LE, 0, 1};
constexpr Signature kUtf16Be = {UTF_16BE, NAME_UTF_16BE, 0, 1};
constexpr Signature kUtf32Le = {UTF_32LE, NAME_UTF_32LE, 0, 1};
constexpr Signature kUtf32Be = {UTF_32BE, NAME_UTF_32BE, 0, 1};

// Longer patterns precede their own beginnings. 3C 00 00 00 is "<" in UTF-32LE, while 3C 00 00 01
// is "<" and U+0100 in UTF-16LE, where two characters were examined.
constexpr Pattern kOpeningBrackets[] = {
    {"<\0\0\0"sv, kUtf32Le}, {"<\0\0"sv, {UTF_16LE, NAME_UTF_16LE, 0, 2}},
    {"<\0"sv, kUtf16Le},     {"<"sv, {UTF_8, NAME_UTF_8, 0, 1}},
    {"\0\0\0<"sv, kUtf32Be}, {"\0<"sv, kUtf16Be},
};

constexpr Pattern kLeadingZeros[] = {
    {"\0\0"sv, kUtf32Be},
    {"\0"sv, kUtf16Be},
};

constexpr Pattern kBrokenMarks[] = {
    {"\xEF\xBB"sv, {.markLength = 3}},
    {"\xEF"sv, {.markLength = 2}},
    {"\xFE"sv, {.markLength = 2}},
    {"\xFF"sv, {.markLength = 2}},
};

// An input shorter than a pattern does not match it. The result points into the table, or is null.
const Signature* match(std::span<const Pattern> patterns, Bytes start) {
  const std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
  for (const Pattern& pattern : patterns)
    if (text.starts_with(pattern.bytes)) return &pattern.signature;
  return nullptr;
}

// Needs at least one byte, since U8_NEXT reads before it checks the length. An ill-formed or cut
// sequence makes c negative.
bool beginsAsUtf8(Bytes start) {
  size_t index = 0;
  UChar32 c = 0;
  U8_NEXT(start.data(), index, start.size(), c);
  return c >= 0;
}

}  // namespace

bool isWide(Encoding encoding) {
  return encoding == UTF_16LE || encoding == UTF_16BE || encoding == UTF_32LE ||
         encoding == UTF_32BE;
}

bool namesWideEncoding(const UnicodeString& canonicalName) {
  // Given UNKNOWN, findEncoding() leaves "UTF-16" as UTF_16, which isWide() would not accept. The
  // range relies on the order of the enumerators.
  if (const std::optional<Encoding> builtin = findEncoding(canonicalName, UNKNOWN))
    return *builtin >= UTF_16 && *builtin <= UTF_32BE;
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUConverterPointer converter(ucnv_open(toUtf8(canonicalName).c_str(), &status));
  // A name that ICU cannot open counts as not wide. So does Shift_JIS, whose shortest characters
  // take one byte.
  return U_SUCCESS(status) && ucnv_getMinCharSize(converter.getAlias()) > 1;
}

std::optional<Encoding> findEncoding(const UnicodeString& canonicalName, Encoding current) {
  const ZRNameEnum name = ZRNameTable::getBuiltinNameEnum(toUpperCase(canonicalName).trim());
  for (const auto& [known, encoding] : kEncodingNames) {
    if (known != name) continue;
    if (encoding == UTF_16 && (current == UTF_16LE || current == UTF_16BE)) return current;
    if (encoding == UTF_32 && (current == UTF_32LE || current == UTF_32BE)) return current;
    return encoding;
  }
  // UNKNOWN and WINDOWS_1252 have no row in the table, so neither is ever returned.
  return std::nullopt;
}

bool namesWindows1252(std::u16string_view label) {
  while (!label.empty() && isLabelSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && isLabelSpace(label.back())) label.remove_suffix(1);
  return std::ranges::any_of(kWindows1252Labels, [&](std::u16string_view known) {
    return equalsIgnoringAsciiCase(label, known);
  });
}

Signature detectSignature(Bytes start, std::optional<Encoding> named) {
  if (const Signature* mark = match(kMarks, start)) return *mark;
  if (named == UNKNOWN || named == UTF_16 || named == UTF_32)
    if (const Signature* bracket = match(kOpeningBrackets, start)) return *bracket;
  // No bracket has settled the byte order, so little-endian is assumed, even if the input begins
  // with 00 41.
  if (named == UTF_16) return {UTF_16LE, NAME_UTF_16LE};
  if (named == UTF_32) return {UTF_32LE, NAME_UTF_32LE};
  if (const Signature* zeros = match(kLeadingZeros, start)) return *zeros;

  // EF may also begin a proper character: EF BC 81 is U+FF01 and no broken mark. Testing `broken`
  // first also ensures that beginsAsUtf8() gets a byte to read.
  const Signature* broken = match(kBrokenMarks, start);
  if (!broken || !named || isWide(*named) || beginsAsUtf8(start)) return {};
  // The encoding stays UNKNOWN, so isBroken() holds. An input that ends inside the mark limits the
  // length: EF BB alone gives 2, not 3.
  return {.markLength = std::min(broken->markLength, start.size())};
}

}  // namespace DAZodadeNS::markup
