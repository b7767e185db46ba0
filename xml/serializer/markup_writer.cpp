#include "xml/serializer/markup_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "dazodade/foundation/char.h"
#include "dazodade/foundation/error.h"

#include "foundation/scope_exit.h"
#include "foundation/text.h"
#include "platform/file.h"

namespace DAZodadeNS {
namespace {

constexpr char16_t kAsciiEnd = 0x80;
// What a surrogate without its other half, U+FFFE and U+FFFF are written as: they are no
// characters of XML, and the document would not load.
constexpr UChar32 kReplacementCharacter = 0xFFFD;
constexpr UChar32 kFirstNoncharacter = 0xFFFE;
constexpr size_t kLongestCharacter = std::string_view("&#1114111;").size();

struct Replacement {
  /// The least escaping that uses it.
  uint8_t from = UINT8_MAX;
  std::string_view text;
};

constexpr auto kReplacements = [] {
  std::array<Replacement, kAsciiEnd> table;
  // XML has no way to write these.
  for (int c = 0; c < ' '; ++c) table[c] = {MarkupWriter::NOTHING, ""};
  table['&'] = {MarkupWriter::CHARACTER_DATA, "&amp;"};
  table['<'] = {MarkupWriter::CHARACTER_DATA, "&lt;"};
  table['>'] = {MarkupWriter::CHARACTER_DATA, "&gt;"};
  table['"'] = {MarkupWriter::QUOTED, "&quot;"};
  table['\t'] = {MarkupWriter::ATTRIBUTE, "&#9;"};
  table['\n'] = {MarkupWriter::ATTRIBUTE, "&#10;"};
  // Written as itself, a parser would read it as a line feed, in character data too.
  table['\r'] = {MarkupWriter::CHARACTER_DATA, "&#13;"};
  return table;
}();

// The same, small enough for the innermost loop.
constexpr auto kReplacedFrom = [] {
  std::array<uint8_t, kAsciiEnd> table = {};
  std::ranges::transform(kReplacements, table.begin(), &Replacement::from);
  return table;
}();

char* putReference(char* out, UChar32 c) {
  char* const limit = out + kLongestCharacter;
  out = std::copy_n("&#", 2, out);
  out = std::to_chars(out, limit, c).ptr;
  *out = ';';
  return out + 1;
}

constexpr char16_t kThreeByteStart = 0x800;

// The rest of the Basic Multilingual Plane, but for the surrogates and the two noncharacters at its
// end, which are replaced.
bool isThreeBytes(UChar32 c) {
  return c >= kThreeByteStart && c < kFirstNoncharacter && !U16_IS_SURROGATE(c);
}

char* putThreeBytes(char* out, char16_t c) {
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return out + 3;
}

char* putUtf8(char* out, UChar32 c) {
  size_t length = 0;
  U8_APPEND_UNSAFE(out, length, c);
  return out + length;
}

// The same for each escaping and each Latin-1 character, which the loops over plain text look up
// with no more than one test.
constexpr char16_t kLatin1End = 0x100;
constexpr auto kWrittenAsItIs = [] {
  std::array<std::array<bool, kLatin1End>, MarkupWriter::ATTRIBUTE + 1> table = {};
  for (size_t escaping = 0; escaping < table.size(); ++escaping)
    for (size_t c = 0; c < kAsciiEnd; ++c) table[escaping][c] = escaping < kReplacedFrom[c];
  return table;
}();

bool isWrittenAsItIs(unsigned char c, MarkupWriter::Escaping escaping) {
  return kWrittenAsItIs[escaping][c];
}

bool isWrittenAsItIs(char16_t c, MarkupWriter::Escaping escaping) {
  return c < kLatin1End && kWrittenAsItIs[escaping][c];
}

bool isDropped(char16_t c) {
  return c < u' ' && !ZRChar::isWhitespace(c);
}

/// The length of the start of `text` that one CDATA section can hold.
size_t sectionLength(std::u16string_view text, bool asciiOnly) {
  size_t brackets = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if ((c == u'>' && brackets >= 2) || (asciiOnly && c >= kAsciiEnd)) return i;
    if (!isDropped(c)) brackets = c == u']' ? brackets + 1 : 0;
  }
  return text.size();
}

[[noreturn]] void throwOutputError() {
  throwCommonError(ERR_OUTPUT_STREAM, FN_SERIALIZER_CHECK_STREAM);
}

}  // namespace

void MarkupWriter::open(std::ostream& stream) {
  if (stream.fail()) throwOutputError();
  stream_ = &stream;
}

void MarkupWriter::open(const UnicodeString& fileName) {
  auto file = platform::openFileStream<std::ofstream>(toUtf8(fileName), std::ios::trunc);
  if (!file->is_open()) throwCommonError(ERR_CANNOT_OPEN_FILE, FN_SERIALIZER_SET_OUTPUT, fileName);
  file_ = std::move(file);
  stream_ = file_.get();
}

void MarkupWriter::throwUnusable() const {
  throwCommonError(stream_ ? ERR_OUTPUT_STREAM : ERR_OUTPUT_NOT_SET, FN_SERIALIZER_CHECK_STREAM);
}

void MarkupWriter::flush() {
  send();
  if (!stream_->flush()) throwOutputError();
}

bool MarkupWriter::close() noexcept {
  stream_ = nullptr;
  used_ = 0;
  const std::unique_ptr<std::ofstream> file = std::move(file_);
  if (file) file->close();
  return !file || !file->fail();
}

void MarkupWriter::setAsciiOnly(bool asciiOnly, bool inNames) {
  if (inNames != asciiNames_) names_ = {};
  asciiOnly_ = asciiOnly;
  asciiNames_ = inNames;
}

void MarkupWriter::write(std::u16string_view text, Escaping escaping) {
  writeUnits(text, escaping);
}

void MarkupWriter::writeNewName(ZRName name) {
  const bool asciiText = std::exchange(asciiOnly_, asciiNames_);
  const ScopeExit restore([&] { asciiOnly_ = asciiText; });
  const std::u16string_view text = toView(name);
  // A place that holds no bytes is free.
  EncodedName& first = names_[firstSlot(name)];
  EncodedName& entry = first.length == 0 ? first : names_[secondSlot(name)];
  if (text.size() > sizeof entry.bytes) return write(text);

  reserve(text.size() * kLongestCharacter);
  const size_t start = used_;
  encode(text, 0, text.size(), NOTHING);
  if (used_ - start > sizeof entry.bytes) return;
  entry.name = name;
  entry.length = static_cast<uint8_t>(used_ - start);
  std::memcpy(entry.bytes, buffer_ + start, entry.length);
}

void MarkupWriter::writeNewQualifiedName(std::string_view before, ZRName prefix, ZRName name,
                                         std::string_view after) {
  write(before);
  if (!prefix.isEmpty()) {
    writeName(prefix);
    write(":");
  }
  writeName(name);
  write(after);
}

template <class Text>
void MarkupWriter::writeUnits(Text text, Escaping escaping) {
  // Most texts are short and plain, as the white space between tags is: these are copied without
  // the setting up that the rest needs.
  size_t plain = 0;
  if (text.size() <= room()) {
    char* const out = buffer_ + used_;
    for (; plain < text.size() && isWrittenAsItIs(text[plain], escaping); ++plain)
      out[plain] = static_cast<char>(text[plain]);
    used_ += plain;
    if (plain == text.size()) return;
  }
  writeUnitsFrom(text, plain, escaping);
}

template <class Text>
void MarkupWriter::writeUnitsFrom(Text text, size_t done, Escaping escaping) {
  while (done < text.size()) {
    reserve(kLongestCharacter);
    done = encode(text, done, std::min(text.size(), done + room() / kLongestCharacter), escaping);
  }
}

// There is room for the units up to `end`. Returns where it stopped, which may be one further, to
// complete a surrogate pair.
template <class Text>
size_t MarkupWriter::encode(Text text, size_t start, size_t end, Escaping escaping) {
  char* out = buffer_ + used_;
  size_t i = start;
  while (i < end) {
    // Most units are ASCII that is written as it is, and they get a loop of their own.
    for (; i < end && isWrittenAsItIs(text[i], escaping); ++i) *out++ = static_cast<char>(text[i]);
    if (i == end) break;
    UChar32 c = text[i++];
    if (c < kAsciiEnd) {
      out = std::ranges::copy(kReplacements[c].text, out).out;
    } else if (isThreeBytes(c) && !asciiOnly_) {
      // The scripts of East Asia come in runs, which get a loop of their own.
      out = putThreeBytes(out, static_cast<char16_t>(c));
      for (; i < end && isThreeBytes(text[i]); ++i) out = putThreeBytes(out, text[i]);
    } else {
      if (U16_IS_LEAD(c) && i < text.size() && U16_IS_TRAIL(text[i]))
        c = U16_GET_SUPPLEMENTARY(c, text[i++]);
      else if (U16_IS_SURROGATE(c) || c >= kFirstNoncharacter)
        c = kReplacementCharacter;
      out = asciiOnly_ ? putReference(out, c) : putUtf8(out, c);
    }
  }
  used_ = out - buffer_;
  return i;
}

template void MarkupWriter::writeUnits(CompactText::Latin1Text text, Escaping escaping);
template void MarkupWriter::writeUnits(std::u16string_view text, Escaping escaping);

void MarkupWriter::writeCData(std::u16string_view text) {
  do {
    const size_t inside = sectionLength(text, asciiOnly_);
    write("<![CDATA[");
    write(text.substr(0, inside));
    write("]]>");
    text.remove_prefix(inside);

    size_t outside = 0;
    while (asciiOnly_ && outside < text.size() && text[outside] >= kAsciiEnd) ++outside;
    write(text.substr(0, outside));
    text.remove_prefix(outside);
  } while (!text.empty());
}

void MarkupWriter::send() {
  const size_t count = std::exchange(used_, 0);
  check();
  if (count > 0 && !stream_->write(buffer_, static_cast<std::streamsize>(count)))
    throwOutputError();
}

}  // namespace DAZodadeNS
