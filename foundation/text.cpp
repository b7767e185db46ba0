#include "foundation/text.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include <unicode/locid.h>
#include <unicode/utf16.h>

namespace DAZodadeNS {
namespace {

constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
constexpr size_t kUnitsPerWord = sizeof(uint64_t) / sizeof(char16_t);
constexpr int kUnitBits = std::numeric_limits<char16_t>::digits;
constexpr int kWordBits = std::numeric_limits<uint64_t>::digits;

// Folding the full product onto itself lets every bit of each factor reach every bit of the result.
uint64_t foldedProduct(uint64_t a, uint64_t b) {
  const auto product = static_cast<__uint128_t>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> kWordBits);
}

uint64_t wordAt(const char16_t* units) {
  uint64_t word = 0;
  std::memcpy(&word, units, sizeof word);
  return word;
}

// The last four code units, or all of a shorter text that is not empty.
uint64_t lastWord(std::u16string_view text) {
  if (text.size() >= kUnitsPerWord) return wordAt(&text[text.size() - kUnitsPerWord]);
  return uint64_t{text.front()} | uint64_t{text[text.size() / 2]} << kUnitBits |
         uint64_t{text.back()} << 2 * kUnitBits;
}

}  // namespace

std::string toUtf8(const UnicodeString& text) {
  std::string bytes;
  text.toUTF8String(bytes);
  return bytes;
}

UnicodeString fromUtf8(std::string_view bytes) {
  return UnicodeString::fromUTF8({bytes.data(), static_cast<int32_t>(bytes.size())});
}

std::u32string toCodePoints(std::u16string_view text) {
  std::u32string codePoints;
  for (size_t i = 0; i < text.size();) {
    UChar32 c = 0;
    U16_NEXT(text, i, text.size(), c);
    codePoints += static_cast<char32_t>(c);
  }
  return codePoints;
}

UnicodeString decimalText(int64_t number) {
  char digits[std::numeric_limits<int64_t>::digits10 + 2];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  return {digits, static_cast<int32_t>(end - digits), UnicodeString::kInvariant};
}

UnicodeString toLowerCase(UnicodeString text) {
  text.toLower(icu::Locale::getRoot());
  return text;
}

UnicodeString toUpperCase(UnicodeString text) {
  text.toUpper(icu::Locale::getRoot());
  return text;
}

std::u16string hexText(uint32_t number, size_t fewestDigits) {
  std::u16string digits;
  for (; number != 0 || digits.size() < fewestDigits; number >>= 4)
    digits.insert(digits.begin(), toHexDigit(number));
  return digits;
}

bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return toAsciiLower(x) == toAsciiLower(y); });
}

size_t hashText(std::u16string_view text) {
  if (text.empty()) return 0;
  // The loader picks the library's address at random, and it is known before any initialiser runs.
  const uint64_t seed = reinterpret_cast<uintptr_t>(&kGoldenRatio) * kGoldenRatio;
  uint64_t hash = seed + text.size();
  for (size_t i = 0; i + kUnitsPerWord < text.size(); i += kUnitsPerWord)
    hash = foldedProduct(hash ^ wordAt(&text[i]), kGoldenRatio) + seed;
  return foldedProduct(foldedProduct(hash ^ lastWord(text), kGoldenRatio) + seed, kGoldenRatio);
}

}  // namespace DAZodadeNS
