/*
 * Turns text and hex digits into bytes for the crypto tests, and supplies a fixture whose boolean
 * parameter decides which form of the crypto code a test runs.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "crypto/processor.h"
#include "tests/support/support.h"

namespace DAZodadeNS::test {

using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// Each pair of digits makes one byte, so "0aff" gives 0x0A and 0xFF.
inline Bytes fromHex(const std::string& digits) {
  Bytes bytes;
  for (size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(std::stoi(digits.substr(i, 2), nullptr, 16));
  return bytes;
}

/// Runs each test with the processor's instructions, where it has them, and without.
class BothForms : public testing::TestWithParam<bool> {
protected:
  BothForms() { crypto::allowProcessorInstructions(GetParam()); }
  // The setting outlives the fixture, so it is turned on again for the tests that follow.
  ~BothForms() override { crypto::allowProcessorInstructions(true); }
};

inline std::string formName(const testing::TestParamInfo<bool>& form) {
  return form.param ? "Processor" : "Portable";
}

}  // namespace DAZodadeNS::test
