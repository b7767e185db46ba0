/*
 * Builds ZIP archives in memory as byte strings, which tests can cut or patch at known offsets.
 * For each item, buildZip appends a local header, the data and perhaps a descriptor, and collects
 * a directory that it adds at the end. Checksums are written as 0.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "dazodade/values/util.h"

#include "tests/io/binary_builder.h"

namespace DAZodadeNS::test {

struct ZipItem {
  enum Descriptor { NONE, SIGNED, UNSIGNED, MISSING };

  std::string name;
  std::string content;
  uint16_t method = 0;
  Descriptor descriptor = NONE;
};

inline std::string rawDeflate(const std::string& content) {
  std::ostringstream out;
  ZRUtil::deflate(out, content.data(), content.size());
  const std::string wrapped = out.str();
  // ZIP entries hold bare deflate data, so the 2 bytes of zlib header and the 4 of trailing
  // checksum go.
  return wrapped.substr(2, wrapped.size() - 6);
}

inline std::string buildZip(const std::vector<ZipItem>& items, const std::string& comment = "") {
  std::string body, directory;
  for (const auto& [name, content, method, descriptor] : items) {
    const std::string data = method == 8 ? rawDeflate(content) : content;
    const std::string start = fields<2>({20, descriptor ? 0x808U : 0x800U, method, 0, 0});
    const std::string sums = fields<4>({0, data.size(), content.size()});
    const std::string lengths = fields<2>({name.size(), 0});
    // Must come before the item joins the body, whose size is still the offset of its local
    // header.
    directory += "PK\1\2" + fields<2>({20}) + start + sums + lengths + fields<2>({0, 0, 0}) +
                 fields<4>({0, body.size()}) + name;
    body += "PK\3\4" + start + (descriptor ? fields<4>({0, 0, 0}) : sums) + lengths + name + data;
    if (descriptor == ZipItem::SIGNED) body += "PK\7\10" + sums;
    if (descriptor == ZipItem::UNSIGNED) body += sums;
  }
  return body + directory + "PK\5\6" + fields<2>({0, 0, items.size(), items.size()}) +
         fields<4>({directory.size(), body.size()}) + fields<2>({comment.size()}) + comment;
}

}  // namespace DAZodadeNS::test
