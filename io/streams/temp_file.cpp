#include "dazodade/io/temp_file.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "dazodade/foundation/error.h"
#include "dazodade/foundation/uuid.h"
#include "dazodade/values/util.h"

#include "foundation/text.h"
#include "platform/byte_order.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/random.h"

namespace DAZodadeNS {
namespace {

constexpr int kCreationAttempts = 100;
constexpr int kRemovalAttempts = 10;

// Starts at random, so that a process does not wade through what an earlier one of its number left.
class NameCounter {
public:
  NameCounter() : next_(randomStart()) {}

  UnicodeString nextName() {
    char name[sizeof "ffffffff_ffffffff"];
    std::snprintf(name, sizeof name, "%03x_%04x", platform::processId(), next_++);
    return fromUtf8(name);
  }

private:
  static unsigned randomStart() {
    const auto random = platform::createUuid();
    return platform::loadBigEndian<uint16_t>(random.data()) / 2;
  }

  std::atomic<unsigned> next_;
};

UnicodeString createTempFile(const UnicodeString& stem, const UnicodeString& suffix,
                             NameCounter& counter) {
  for (int failures = 0;;) {
    UnicodeString name = stem + counter.nextName() + suffix;
    const std::error_code error = platform::createPrivateFile(toUtf8(name));
    if (!error) return name;
    if (error != std::errc::file_exists && ++failures == kCreationAttempts) {
      throwCommonError(ERR_CANNOT_CREATE_TEMP_FILE, FN_TEMP_FILE,
                       name + u" (cannot create)\n" + fromUtf8(error.message()));
    }
  }
}

std::error_code removeWithRetries(const std::string& path) {
  std::error_code error = platform::removeFile(path);
  for (int attempts = 1; error && attempts < kRemovalAttempts; ++attempts)
    error = platform::removeFile(path);
  return error;
}

}  // namespace

ZRCStr ZRTempFile::getTempDirectory() {
  static const UnicodeString directory = fromUtf8(platform::temporaryDirectory());
  return directory;
}

ZRCStr ZRTempFile::getTempFile(const char* directory, const char* prefix, const char* suffix) {
  static NameCounter counter;
  const ZRCStr place = directory ? ZRCStr(directory) : getTempDirectory();
  return createTempFile(place + ZRCStr(prefix), ZRCStr(suffix), counter);
}

ZRCStr ZRTempFile::getTempFile(const UnicodeString& directory, const UnicodeString& prefix,
                               const UnicodeString& suffix) {
  static NameCounter counter;
  const ZRCStr place = directory.isEmpty() ? getTempDirectory() : ZRCStr(directory);
  return createTempFile(place + prefix, suffix, counter);
}

bool ZRTempFile::removeTempFile(const char* path) {
  return !path || !removeWithRetries(path);
}

bool ZRTempFile::removeTempFile(const UnicodeString& path) {
  return !removeWithRetries(toUtf8(path));
}

ZRTempFile::ZRTempFile(const char* directory, const char* prefix, const char* suffix)
    : fileName_(getTempFile(directory, prefix, suffix)) {}

ZRTempFile::ZRTempFile(const UnicodeString& directory, const UnicodeString& prefix,
                       const UnicodeString& suffix)
    : fileName_(getTempFile(directory, prefix, suffix)) {}

ZRTempFile::~ZRTempFile() {
  try {
    remove();
  } catch (...) {
    // A file left behind is better than the end of the process.
  }
}

ZRCStr ZRTempFile::setFileName(const char* name) {
  return setFileName(ZRCStr(name));
}

ZRCStr ZRTempFile::setFileName(const UnicodeString& name) {
  remove();
  return fileName_ = name;
}

ZRCStr ZRTempFile::setFileName(const char* directory, const char* prefix, const char* suffix) {
  remove();
  return fileName_ = getTempFile(directory, prefix, suffix);
}

ZRCStr ZRTempFile::setFileName(const UnicodeString& directory, const UnicodeString& prefix,
                               const UnicodeString& suffix) {
  remove();
  return fileName_ = getTempFile(directory, prefix, suffix);
}

ZRCStr ZRTempFile::setFileNameInUUIDDirectory(const UnicodeString& name) {
  remove();
  return fileName_ = getTempFileInUUIDDirectory(name);
}

ZRCStr ZRTempFile::getTempFileInUUIDDirectory(const UnicodeString& name) {
  do {
    uuidDirectory_ = getTempDirectory() + ZRUUID().toString(false);
    uuidDirectory_ += char16_t{platform::kPathSeparator};
  } while (platform::createPrivateDirectory(toUtf8(uuidDirectory_)) == std::errc::file_exists);
  const UnicodeString path = uuidDirectory_ + name;
  platform::createPrivateFile(toUtf8(path));
  return path;
}

ZRCStr ZRTempFile::releaseFileName() {
  return std::exchange(fileName_, UnicodeString());
}

void ZRTempFile::remove() const {
  if (!isTempFile()) return;
  if (const std::error_code error = removeWithRetries(toUtf8(fileName_))) {
    throwCommonError(ERR_CANNOT_REMOVE_TEMP_FILE, FN_TEMP_FILE,
                     fileName_ + fromUtf8(error.message() + '\n'));
  }
  if (!uuidDirectory_.isEmpty()) platform::removeEmptyDirectory(toUtf8(uuidDirectory_));
}

bool ZRTempFile::inflate(const unsigned char* data, unsigned int size) const {
  const std::string path = toUtf8(fileName_);
  // If the file is yet to be made, a file stream would make it readable for everyone.
  platform::createPrivateFile(path);
  const auto file = platform::openFileStream<std::ofstream>(path, std::ios::trunc);
  return file->is_open() && ZRUtil::inflate(*file, data, size) && !file->flush().fail();
}

}  // namespace DAZodadeNS
