#include "platform/msxml/source.h"

#include <climits>
#include <memory>
#include <new>
#include <string_view>

#include <libxml/uri.h>

#include "platform/download.h"
#include "platform/file.h"

namespace DAZodadeNS::platform {
namespace {

constexpr int kStatusesPerClass = 100;
constexpr int kSuccessClass = 2;

std::string takeString(void* allocated) {
  const std::unique_ptr<void, xmlFreeFunc> owner(allocated, xmlFree);
  if (!allocated) throw std::bad_alloc();
  return static_cast<const char*>(allocated);
}

std::string escape(const std::string& text, const char* keep) {
  return takeString(xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(text.c_str()),
                                    reinterpret_cast<const xmlChar*>(keep)));
}

template <class Input>
std::string readAll(Input& input, const std::string& address) {
  std::string bytes;
  constexpr size_t kBlockSize = 16384;
  char block[kBlockSize];
  while (true) {
    const auto count = input.read(block, sizeof block);
    if (!count) throw LoadFailure{"Cannot read " + address};
    if (*count == 0) return bytes;
    // libxml2 takes the size as an int.
    if (bytes.append(block, *count).size() > INT_MAX) throw LoadFailure{"Too large: " + address};
  }
}

Source fetchDownload(const std::string& address) {
  Download download({});
  std::string url = address;
  const auto error =
      download.openFollowingRedirections(address, [&](const std::string& next) { url = next; });
  if (error || download.status() / kStatusesPerClass != kSuccessClass)
    throw LoadFailure{"Cannot download " + address};
  return {escape(url, "%:/?#[]@$&+,;="), readAll(download, address)};
}

std::string unescape(const std::string& text) {
  return takeString(xmlURIUnescapeString(text.c_str(), 0, nullptr));
}

std::string pathOf(const std::string& address) {
  for (const std::string_view start : {"file://localhost/", "file:///", "file:/"})
    if (address.starts_with(start)) return unescape(address.substr(start.size() - 1));
  return unescape(address);
}

Source fetchFile(const std::string& address) {
  const std::string path = pathOf(address);
  const InputFile file(path);
  if (!file.isOpen()) throw LoadFailure{"Cannot open " + address};
  return {escape(path, "/"), readAll(file, address)};
}

}  // namespace

Source fetchSource(const std::string& address) {
  return Download::checkScheme(address) ? fetchFile(address) : fetchDownload(address);
}

}  // namespace DAZodadeNS::platform
