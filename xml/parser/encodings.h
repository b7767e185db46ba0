// The encodings that the parser decodes by itself, and how an input reveals one.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dazodade/foundation/name.h"

namespace DAZodadeNS::markup {

enum class Encoding {
  /// Well-formed UTF-8 is read as such, and any other byte as the code point of its value.
  UNKNOWN,
  UTF_8,
  UTF_16,  ///< Byte order not known yet.
  UTF_16LE,
  UTF_16BE,
  UTF_32,  ///< Byte order not known yet.
  UTF_32LE,
  UTF_32BE,
  US_ASCII,
  ISO_8859_1,
  ISO_8859_2,
  ISO_8859_3,
  ISO_8859_4,
  ISO_8859_5,
  ISO_8859_6,
  ISO_8859_7,
  ISO_8859_8,
  ISO_8859_9,
  ISO_8859_10,
  ISO_8859_13,
  ISO_8859_14,
  ISO_8859_15,
  ISO_8859_16,
  /// Read only where a page's label names it, or one that browsers read as it.
  WINDOWS_1252,
};

using Bytes = std::span<const uint8_t>;

/// UTF-16 or UTF-32 with a known byte order.
bool isWide(Encoding encoding);

/// Whether `canonicalName` names UTF-16, UTF-32 or another encoding none of whose characters is a
/// single byte.
bool namesWideEncoding(const UnicodeString& canonicalName);

/// "UTF-16" and "UTF-32" keep the byte order of `current`.
std::optional<Encoding> findEncoding(const UnicodeString& canonicalName, Encoding current);

/// Whether an HTML page that names `label` is read in windows-1252: the labels that the WHATWG
/// Encoding Standard gives it, those of ISO-8859-1 and US-ASCII among them.
bool namesWindows1252(std::u16string_view label);

/// The character that windows-1252 gives `byte`. A byte that it leaves undefined gives the C1
/// control of the same value, as the Encoding Standard has it.
char16_t fromWindows1252(uint8_t byte);

/// What the first bytes of an input tell.
struct Signature {
  static constexpr size_t kLongest = 4;

  Encoding encoding = Encoding::UNKNOWN;  ///< UNKNOWN if they tell nothing.
  ZRName name{};
  /// The bytes of a byte-order mark, or of the beginning of one.
  size_t markLength = 0;
  /// The characters that went into the decision. They do not count in the first line's columns.
  size_t examined = 0;

  bool isBroken() const { return encoding == Encoding::UNKNOWN && markLength > 0; }
};

/// `start` is shorter than Signature::kLongest only if the input is. `named` is the encoding that
/// the caller has asked for, and null if that is not built in.
Signature detectSignature(Bytes start, std::optional<Encoding> named);

struct Decoded {
  size_t bytes = 0;
  size_t units = 0;
};

/// Decodes whole characters; unless `isLast`, one that may not be complete is left over. `out` has
/// room for one unit for each byte.
Decoded decode(Encoding encoding, Bytes bytes, bool isLast, char16_t* out);

/// The same for the first character alone, which takes at most two units.
Decoded decodeFirst(Encoding encoding, Bytes bytes, char16_t* out);

}  // namespace DAZodadeNS::markup
