#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string_view>

#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// The serializer's output: escapes and encodes text, and gathers the bytes until commit(), so that
/// the stream is called once for a tag rather than once for each of its pieces.
class MarkupWriter {
public:
  /// Each escapes what the one before it does, and more.
  enum Escaping : uint8_t {
    NOTHING,
    CHARACTER_DATA,  ///< & < >
    QUOTED,          ///< "
    ATTRIBUTE,       ///< Tab, line feed and carriage return, which a parser would turn into blanks.
  };

  /// Both throw if the output is not usable, and then do not keep it.
  void open(std::ostream& stream);
  void open(const UnicodeString& fileName);
  bool isOpen() const { return stream_ != nullptr; }
  /// Throws if there is no output or it has failed.
  void check() const;
  void flush();
  /// Lets go of the output. False if it is a file that could not be written to its end.
  bool close() noexcept;

  /// Whether characters beyond ASCII become references rather than UTF-8.
  void setAsciiOnly(bool asciiOnly) { asciiOnly_ = asciiOnly; }

  /// `markup` is short.
  void write(std::string_view markup) {
    if (markup.size() > room()) commit();
    used_ += markup.copy(buffer_ + used_, markup.size());
  }
  void write(std::u16string_view text, Escaping escaping = NOTHING);
  /// One CDATA section, or several if the text holds what a section cannot.
  void writeCData(std::u16string_view text);

  /// Hands the gathered bytes to the stream, and throws if it fails.
  void commit();

private:
  static constexpr size_t kBufferSize = 4096;

  size_t room() const { return kBufferSize - used_; }
  size_t encode(std::u16string_view text, size_t count, Escaping escaping);

  std::ostream* stream_ = nullptr;
  std::unique_ptr<std::ofstream> file_;
  bool asciiOnly_ = false;
  size_t used_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace DAZodadeNS
