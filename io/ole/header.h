#pragma once

#include <string_view>

namespace DAZodadeNS {

constexpr int kOleHeaderSize = 512;
constexpr std::string_view kOleSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace DAZodadeNS
