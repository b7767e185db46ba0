#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/byte_order.h"

namespace DAZodadeNS {

/// Reads the fields of a binary record one after another. A read past the end gives zero or nothing
/// and is remembered, so that a caller checks once, after a run of reads.
class FieldReader {
public:
  explicit FieldReader(std::string_view bytes, bool littleEndian = true)
      : rest_(bytes), littleEndian_(littleEndian) {}
  FieldReader(const unsigned char* bytes, size_t size, bool littleEndian)
      : FieldReader({reinterpret_cast<const char*>(bytes), size}, littleEndian) {}

  bool failed() const { return failed_; }
  bool isLittleEndian() const { return littleEndian_; }
  size_t remaining() const { return rest_.size(); }

  std::string_view take(size_t count) {
    if (count > rest_.size()) {
      failed_ = true;
      rest_ = {};
    }
    const std::string_view bytes = rest_.substr(0, count);
    rest_.remove_prefix(bytes.size());
    return bytes;
  }

  FieldReader& skip(size_t count) {
    take(count);
    return *this;
  }

  /// A reader that stands `offset` bytes further on.
  FieldReader at(size_t offset) const { return FieldReader(*this).skip(offset); }

  template <std::integral Field>
  Field read() {
    using Word = std::make_unsigned_t<Field>;
    const std::string_view bytes = take(sizeof(Word));
    if (bytes.empty()) return 0;
    return static_cast<Field>(littleEndian_ ? platform::loadLittleEndian<Word>(bytes.data())
                                            : platform::loadBigEndian<Word>(bytes.data()));
  }

  template <std::integral... Fields>
  FieldReader& readInto(Fields&... fields) {
    ((fields = read<Fields>()), ...);
    return *this;
  }

private:
  std::string_view rest_;
  bool littleEndian_;
  bool failed_ = false;
};

}  // namespace DAZodadeNS
