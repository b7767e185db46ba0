// ZRUtil: base64 text (RFC 4648) and the data: URIs made of it (RFC 2397).

#include <algorithm>
#include <array>
#include <climits>
#include <istream>
#include <ostream>
#include <span>

#include "dazodade/values/util.h"

#include "foundation/numeric.h"
#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

constexpr std::u16string_view kAlphabet =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char16_t kPadding = '=';
constexpr int kBitsPerDigit = 6;
constexpr size_t kGroupBytes = 3;
constexpr size_t kGroupDigits = 4;
// Whole groups per chunk keep padding out of the middle of the text: 3072 bytes become exactly
// 4096 digits.
constexpr size_t kChunkGroups = 1024;
constexpr int kSpareCapacity = 10;

// Cannot clash with a digit, whose values run from 0 to 63.
constexpr uint8_t kNoDigit = 0xFF;
constexpr auto kDigitValues = [] {
  std::array<uint8_t, 0x80> values{};
  values.fill(kNoDigit);
  for (size_t i = 0; i < kAlphabet.size(); ++i) values[kAlphabet[i]] = static_cast<uint8_t>(i);
  return values;
}();

// Reads three bytes and writes four digits, highest bits first, with shifts of 18, 12, 6 and 0.
// The bytes 77, 97, 110 give the values 19, 22, 5, 46, which is TWFu.
char16_t* encodeGroup(const uint8_t* bytes, char16_t* out) {
  const uint32_t bits = bytes[0] << 16 | bytes[1] << 8 | bytes[2];
  for (size_t digit = kGroupDigits; digit-- > 0;)
    *out++ = kAlphabet[(bits >> digit * kBitsPerDigit) % kAlphabet.size()];
  return out;
}

// Returns the end of what it wrote; `out` needs room for four digits per started group. A short
// last group is filled with zero bytes, then its surplus digits are overwritten: the single byte
// 77 gives TQAA, then TQ==.
char16_t* encode(std::span<const uint8_t> bytes, char16_t* out) {
  for (; bytes.size() >= kGroupBytes; bytes = bytes.subspan(kGroupBytes))
    out = encodeGroup(bytes.data(), out);
  if (bytes.empty()) return out;
  uint8_t lastGroup[kGroupBytes] = {};
  std::copy(bytes.begin(), bytes.end(), lastGroup);
  out = encodeGroup(lastGroup, out);
  std::fill(out - (kGroupBytes - bytes.size()), out, kPadding);
  return out;
}

UnicodeString encodeAfter(const UnicodeString& prefix, std::istream& in, int sizeHint) {
  // The hint only sets the initial capacity, 400 digits for 300 bytes. The stream is read to its
  // end whatever the hint says, and a negative hint counts as zero.
  const auto expected = static_cast<size_t>(std::max(sizeHint, 0)) * kGroupDigits / kGroupBytes;
  UnicodeString text(saturatingCast<int32_t>(prefix.length() + expected + kSpareCapacity), 0, 0);
  // A hint too large to follow has left the string bogus, which this undoes.
  text.remove().append(prefix);
  while (in) {
    uint8_t bytes[kChunkGroups * kGroupBytes];
    char16_t digits[kChunkGroups * kGroupDigits];
    // A read comes up short only when the stream ends or fails, which also ends the loop. So only
    // the last block can be padded.
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    appendText(text, {digits, encode({bytes, static_cast<size_t>(in.gcount())}, digits)});
  }
  return text;
}

}  // namespace

UnicodeString ZRUtil::encodeBase64(std::istream& in, int sizeHint) {
  return encodeAfter({}, in, sizeHint);
}

UnicodeString ZRUtil::encodeBase64(std::istream& in, int sizeHint, const UnicodeString& mediaType,
                                   const UnicodeString& parameters) {
  UnicodeString prefix = u"data:" + mediaType;
  if (!parameters.isEmpty()) prefix.append(u';').append(parameters);
  return encodeAfter(prefix + u";base64,", in, sizeHint);
}

// Stops at the first padding sign and skips characters outside the alphabet, such as line breaks.
// Fewer than eight bits left at the end are dropped.
void ZRUtil::decodeBase64(const char16_t* text, int length, std::ostream& out) {
  char bytes[kChunkGroups * kGroupBytes];
  std::streamsize count = 0;
  uint32_t bits = 0;
  int bitCount = 0;
  for (int i = 0; i < length && text[i] != kPadding; ++i) {
    const uint8_t digit = text[i] < kDigitValues.size() ? kDigitValues[text[i]] : kNoDigit;
    if (digit == kNoDigit) continue;
    bits = bits << kBitsPerDigit | digit;
    bitCount += kBitsPerDigit;
    if (bitCount < CHAR_BIT) continue;
    bitCount -= CHAR_BIT;
    // Bits already written stay above the new byte and the cast cuts them off. After T and W, 12
    // bits hold 1238; shifted by 4 that is 77, and 4 bits wait for the next digit.
    bytes[count++] = static_cast<char>(bits >> bitCount);
    if (count == std::ssize(bytes)) out.write(bytes, std::exchange(count, 0));
  }
  if (count) out.write(bytes, count);
}

}  // namespace DAZodadeNS
