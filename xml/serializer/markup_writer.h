#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

#include "dazodade/foundation/name.h"
#include "dazodade/foundation/string.h"
#include "dazodade/xml/compact_text.h"

namespace DAZodadeNS {

/// The serializer's output: escapes and encodes text, and gathers the bytes until commit(), so that
/// the stream is called once for a tag rather than once for each of its pieces.
class MarkupWriter {
public:
  /// Each escapes what the one before it does, and more.
  enum Escaping : uint8_t {
    NOTHING,
    CHARACTER_DATA,  ///< & < > and carriage return, which a parser would turn into a line feed.
    QUOTED,          ///< "
    ATTRIBUTE,       ///< Tab and line feed, which a parser would turn into blanks.
  };

  /// Both throw if the output is not usable, and then do not keep it.
  void open(std::ostream& stream);
  void open(const UnicodeString& fileName);
  bool isOpen() const { return stream_ != nullptr; }
  bool hasFailed() const { return stream_ && stream_->fail(); }
  /// Throws if there is no output or it has failed.
  void check() const {
    if (!stream_ || hasFailed()) throwUnusable();
  }
  void flush();
  /// Lets go of the output. False if it is a file that could not be written to its end.
  bool close() noexcept;

  /// Whether characters beyond ASCII become references rather than UTF-8; in names, which can hold
  /// no references, only with `inNames`.
  void setAsciiOnly(bool asciiOnly, bool inNames);

  /// `markup` is short.
  void write(std::string_view markup) {
    reserve(markup.size());
    std::memcpy(buffer_ + used_, markup.data(), markup.size());
    used_ += markup.size();
  }
  void write(std::u16string_view text, Escaping escaping = NOTHING);
  void write(const CompactText& text, Escaping escaping) {
    text.visit([&](auto units) { writeUnits(units, escaping); });
  }
  /// The caller keeps the name table alive for as long as this writer.
  void writeName(ZRName name) {
    const EncodedName* known = findName(name);
    if (!known) return writeNewName(name);
    reserve(sizeof known->bytes);
    used_ = put(buffer_ + used_, *known) - buffer_;
  }
  /// `before`, the name with its prefix if it has one, and `after`, which are two bytes at most
  /// each: the way a name is written in a tag, with no more than one test for room.
  void writeQualifiedName(std::string_view before, ZRName prefix, ZRName name,
                          std::string_view after) {
    const EncodedName* known = findName(name);
    const EncodedName* knownPrefix = prefix.isEmpty() ? known : findName(prefix);
    if (!known || !knownPrefix) return writeNewQualifiedName(before, prefix, name, after);
    reserve(kQualifiedNameRoom);
    char* at = put(buffer_ + used_, before);
    if (!prefix.isEmpty()) at = put(put(at, *knownPrefix), ":");
    used_ = put(put(at, *known), after) - buffer_;
  }

  /// One CDATA section, or several if the text holds what a section cannot.
  void writeCData(std::u16string_view text);

  /// Hands the gathered bytes to the stream, unless they are held back. Throws if it has failed, or
  /// once held-back bytes are sent to a failed stream.
  void commit() {
    if (!isHeldBack_) send();
  }
  /// While this is on, the stream gets only full buffers.
  void setHeldBack(bool isHeldBack) { isHeldBack_ = isHeldBack; }

private:
  static constexpr size_t kBufferSize = 8192;
  static constexpr size_t kCachedNames = 256;
  // So that an entry fills 32 bytes.
  static constexpr size_t kLongestCachedName = 27;
  // Two names, a colon, and what comes before and after them in a tag.
  static constexpr size_t kTagMarkupLength = 2;
  static constexpr size_t kQualifiedNameRoom = 2 * kLongestCachedName + 1 + 2 * kTagMarkupLength;

  struct EncodedName {
    ZRName name;
    uint8_t length = 0;
    char bytes[kLongestCachedName] = {};
  };

  // Each name has two places, so that two names that meet in the first do not keep taking it from
  // each other, as the tags and attributes of one document may.
  static size_t firstSlot(ZRName name) { return ZRNameEnum(name) % kCachedNames; }
  static size_t secondSlot(ZRName name) {
    return (firstSlot(name) + kCachedNames / 2) % kCachedNames;
  }

  const EncodedName* findName(ZRName name) const {
    const EncodedName* known = &names_[firstSlot(name)];
    if (known->name != name) known = &names_[secondSlot(name)];
    return known->name == name ? known : nullptr;
  }
  // A name is copied whole, whatever its length.
  static char* put(char* at, const EncodedName& name) {
    std::memcpy(at, name.bytes, sizeof name.bytes);
    return at + name.length;
  }
  static char* put(char* at, std::string_view markup) {
    std::memcpy(at, markup.data(), markup.size());
    return at + markup.size();
  }

  size_t room() const { return kBufferSize - used_; }
  void reserve(size_t size) {
    if (size > room()) send();
  }
  void send();
  void writeNewName(ZRName name);
  void writeNewQualifiedName(std::string_view before, ZRName prefix, ZRName name,
                             std::string_view after);
  template <class Text>
  void writeUnits(Text text, Escaping escaping);
  template <class Text>
  [[gnu::noinline]] void writeUnitsFrom(Text text, size_t done, Escaping escaping);
  template <class Text>
  size_t encode(Text text, size_t start, size_t end, Escaping escaping);
  [[noreturn]] void throwUnusable() const;

  std::ostream* stream_ = nullptr;
  std::unique_ptr<std::ofstream> file_;
  bool asciiOnly_ = false;
  bool asciiNames_ = false;
  bool isHeldBack_ = false;
  std::array<EncodedName, kCachedNames> names_;
  size_t used_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace DAZodadeNS
