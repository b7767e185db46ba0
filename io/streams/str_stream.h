#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "dazodade/foundation/string.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

/// Reads memory that is there already. What is not copied must outlive the stream, unchanged.
class ZRStrStream : public std::istream {
public:
  class StrStreamBuf : public ZRStreamBuf {
  public:
    /// The code units as bytes, without a byte-order mark and without a copy.
    explicit StrStreamBuf(const UnicodeString& text)
        : StrStreamBuf(reinterpret_cast<const char*>(text.getBuffer()),
                       text.length() * sizeof(char16_t), false) {}

    StrStreamBuf(const char* data, size_t length, bool copy) {
      if (copy) data = copy_.assign(data, length).data();
      // Nothing writes through the get area: a byte is put back only where it is already.
      char* begin = const_cast<char*>(data);
      setg(begin, begin, begin + length);
    }

    void rewind() { setg(eback(), eback(), egptr()); }

  private:
    std::string copy_;
  };

  explicit ZRStrStream(const UnicodeString& text) : std::istream(&buf_), buf_(text) {}

private:
  StrStreamBuf buf_;
};

}  // namespace DAZodadeNS
