// Each encoding is a function that reads one character, and one loop serves them all.

#include <algorithm>
#include <bit>

#include <unicode/utf16.h>

#include "platform/byte_order.h"
#include "xml/parser/encodings.h"
#include "xml/parser/lanes.h"

namespace DAZodadeNS::markup {
namespace {

using enum Encoding;

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr uint8_t kFirstNonAscii = 0x80;
constexpr uint8_t kFirstMappedByte = 0xA0;
constexpr size_t kLongestSequence = 4;

// UTF-8 (RFC 3629) tells a byte by the one bits before its first zero: none for ASCII, one for a
// continuation byte, n for the lead of a sequence of n bytes. These mask those bits and that zero;
// the bits left carry the code point.
constexpr uint8_t kTopBits[kLongestSequence + 1] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8};
constexpr int kContinuationBits = 6;
// The smallest code point that needs a sequence of each length: below it the form is overlong.
constexpr char32_t kSmallestOfLength[kLongestSequence + 1] = {0, 0, 0x80, 0x800, 0x10000};

template <size_t kOnes>
bool beginsWithOnes(uint8_t byte) {
  return (byte & kTopBits[kOnes]) == uint8_t(kTopBits[kOnes] << 1);
}

// From ISO_8859_2 on. A byte that its part leaves undefined gives U+FFFD.
constexpr char16_t kIso8859[][0x100 - kFirstMappedByte] = {
#include "xml/parser/iso_8859.inc"
};
static_assert(std::size(kIso8859) == int(ISO_8859_16) - int(ISO_8859_2) + 1);

// The bytes 0x80 to 0x9F; the others are Latin-1. From index-windows-1252 of the WHATWG Encoding
// Standard, whose undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for themselves.
constexpr char16_t kWindows1252[kFirstMappedByte - kFirstNonAscii] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

struct Character {
  char32_t value;
  size_t length;
  /// The bytes ran out in the middle of it.
  bool isCut = false;
};

struct Utf8 {
  static constexpr bool kExtendsAscii = true;

  static bool isContinuation(uint8_t byte) { return beginsWithOnes<1>(byte); }

  Character operator()(Bytes bytes) const {
    const uint8_t lead = bytes[0];
    if (lead < kFirstNonAscii) return {lead, 1};
    if (beginsWithOnes<3>(lead)) return readSequence<3>(bytes, kSmallestOfLength[3]);
    if (beginsWithOnes<2>(lead)) return readSequence<2>(bytes, kSmallestOfLength[2]);
    // A byte that is no lead takes as many continuation bytes as the longest sequence does.
    const bool isLead = beginsWithOnes<kLongestSequence>(lead);
    return readSequence<kLongestSequence>(
        bytes, isLead ? kSmallestOfLength[kLongestSequence] : kLastCodePoint + 1);
  }

  // The byte that breaks a sequence is not part of it: it may be markup.
  template <size_t kLength>
  static Character readSequence(Bytes bytes, char32_t smallest) {
    char32_t value = bytes[0] & ~kTopBits[kLength];
    for (size_t i = 1; i < kLength; ++i) {
      if (i == bytes.size()) return {kReplacement, i, true};
      if (!isContinuation(bytes[i])) return {kReplacement, i};
      value = value << kContinuationBits | (bytes[i] & ~kTopBits[1]);
    }
    return {value >= smallest && value <= kLastCodePoint ? value : kReplacement, kLength};
  }
};

struct Utf8OrLatin1 {
  static constexpr bool kExtendsAscii = true;

  Character operator()(Bytes bytes) const {
    constexpr uint8_t kEncodedReplacement[] = {0xEF, 0xBF, 0xBD};
    const Character c = Utf8()(bytes);
    const Bytes sequence = bytes.first(c.length);
    const bool isWellFormed = c.value == kReplacement
                                  ? std::ranges::equal(sequence, kEncodedReplacement)
                                  : !U_IS_SURROGATE(c.value);
    return isWellFormed ? c : Character{bytes[0], 1, c.isCut};
  }
};

struct SingleByte {
  static constexpr bool kExtendsAscii = true;

  Character operator()(Bytes bytes) const {
    const uint8_t byte = bytes[0];
    if (!mapping || byte < kFirstMappedByte) return {byte, 1};
    return {mapping[byte - kFirstMappedByte], 1};
  }

  const char16_t* mapping = nullptr;
};

struct Windows1252 {
  static constexpr bool kExtendsAscii = true;

  Character operator()(Bytes bytes) const { return {fromWindows1252(bytes[0]), 1}; }
};

template <std::endian kOrder>
struct Utf16 {
  static constexpr bool kExtendsAscii = false;
  static constexpr size_t kUnit = sizeof(char16_t);

  Character operator()(Bytes bytes) const {
    if (bytes.size() < kUnit) return {kReplacement, bytes.size(), true};
    const char32_t first = platform::load<kOrder, uint16_t>(&bytes[0]);
    if (!U16_IS_LEAD(first)) return {first, kUnit};
    if (bytes.size() < 2 * kUnit) return {kReplacement, bytes.size(), true};
    const char32_t second = platform::load<kOrder, uint16_t>(&bytes[kUnit]);
    if (!U16_IS_TRAIL(second)) return {kReplacement, kUnit};
    return {char32_t(U16_GET_SUPPLEMENTARY(first, second)), 2 * kUnit};
  }
};

template <std::endian kOrder>
struct Utf32 {
  static constexpr bool kExtendsAscii = false;
  static constexpr size_t kUnit = sizeof(char32_t);

  Character operator()(Bytes bytes) const {
    if (bytes.size() < kUnit) return {kReplacement, bytes.size(), true};
    const char32_t value = platform::load<kOrder, uint32_t>(bytes.data());
    return {value <= kLastCodePoint ? value : kReplacement, kUnit};
  }
};

template <class Action>
Decoded withReader(Encoding encoding, const Action& action) {
  switch (encoding) {
    case UNKNOWN: return action(Utf8OrLatin1());
    case UTF_8: return action(Utf8());
    case UTF_16LE: return action(Utf16<std::endian::little>());
    case UTF_16BE: return action(Utf16<std::endian::big>());
    case UTF_32LE: return action(Utf32<std::endian::little>());
    case UTF_32BE: return action(Utf32<std::endian::big>());
    case WINDOWS_1252: return action(Windows1252());
    default:
      if (encoding < ISO_8859_2) return action(SingleByte());
      return action(SingleByte{kIso8859[int(encoding) - int(ISO_8859_2)]});
  }
}

void append(const Character& c, char16_t* out, Decoded& done) {
  U16_APPEND_UNSAFE(out, done.units, c.value);
  done.bytes += c.length;
}

// Copies whole groups of lanes, and of the last one as much as is ASCII. Returns the count.
size_t copyAscii(Bytes bytes, char16_t* __restrict out) {
  size_t count = 0;
  for (; bytes.size() - count >= kLaneCount; count += kLaneCount) {
    // Widening all the lanes is quicker than widening some; the surplus is overwritten.
    std::copy_n(&bytes[count], kLaneCount, out + count);
    if (const unsigned others = toMask(loadBytes(&bytes[count])))
      return count + std::countr_zero(others);
  }
  return count;
}

template <class Reader>
Decoded decodeAll(const Reader& read, Bytes bytes, bool isLast, char16_t* out) {
  Decoded done;
  while (done.bytes < bytes.size()) {
    if (Reader::kExtendsAscii && bytes[done.bytes] < kFirstNonAscii) {
      const size_t count = copyAscii(bytes.subspan(done.bytes), out + done.units);
      done = {done.bytes + count, done.units + count};
      if (done.bytes == bytes.size()) break;
    }
    const Bytes rest = bytes.subspan(done.bytes);
    const Character c = read(rest);
    // A surrogate that was encoded by itself must not be parted from its other half.
    const bool mayPair = U16_IS_LEAD(c.value) && rest.size() < c.length + kLongestSequence;
    if ((c.isCut || mayPair) && !isLast) break;
    append(c, out, done);
  }
  return done;
}

}  // namespace

char16_t fromWindows1252(uint8_t byte) {
  const bool isMapped = byte >= kFirstNonAscii && byte < kFirstMappedByte;
  return isMapped ? kWindows1252[byte - kFirstNonAscii] : byte;
}

Decoded decode(Encoding encoding, Bytes bytes, bool isLast, char16_t* out) {
  return withReader(encoding, [&](auto read) { return decodeAll(read, bytes, isLast, out); });
}

Decoded decodeFirst(Encoding encoding, Bytes bytes, char16_t* out) {
  return withReader(encoding, [&](auto read) {
    Decoded done;
    append(read(bytes), out, done);
    return done;
  });
}

}  // namespace DAZodadeNS::markup
