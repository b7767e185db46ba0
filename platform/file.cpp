/*
 * Wraps the POSIX calls on paths and descriptors. Each path passes through nativePath() before the
 * system sees it, and opening, reading and writing start again when a signal interrupts them. The
 * free functions that return a descriptor leave closing it to the caller, while InputFile owns its
 * own and closes it on destruction.
 */
#include "platform/file.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "platform/process.h"

namespace DAZodadeNS::platform {
namespace {

constexpr uint32_t kNetworkFileSystems[] = {NFS_SUPER_MAGIC, SMB_SUPER_MAGIC, CIFS_SUPER_MAGIC,
                                            SMB2_SUPER_MAGIC};

// The system would stop at a NUL and so reach another file; the empty path reaches none.
const char* nativePath(const std::string& path) {
  return path.find('\0') == std::string::npos ? path.c_str() : "";
}

// Reads errno, so it must run straight after the call it judges, before another call can overwrite
// it. Zero gives a code that tests as false, which means success.
std::error_code errorUnless(bool succeeded) {
  return {succeeded ? 0 : errno, std::generic_category()};
}

template <class Call>
auto retryIfInterrupted(Call call) {
  // errno has a meaning only after a failure, so the result is tested first.
  for (;;)
    if (const auto result = call(); result >= 0 || errno != EINTR) return result;
}

int openPath(const std::string& path, int flags) {
  return retryIfInterrupted(
      [&] { return open(nativePath(path), flags | O_CLOEXEC | O_NOCTTY, DEFFILEMODE); });
}

}  // namespace

bool fileExists(const std::string& path) {
  return access(nativePath(path), F_OK) == 0;
}

bool isOnNetworkDrive(const std::string& path) {
  struct statfs volume {};
  // A missing file has no volume to ask about, so the path is cut back until a parent answers:
  // /mnt/a/new.txt is tried as /mnt/a, then as /mnt. An error other than ENOENT ends the search.
  for (std::string place = nativePath(path); statfs(place.c_str(), &volume) != 0;) {
    const size_t separator = place.rfind(kPathSeparator);
    if (errno != ENOENT || separator == std::string::npos) return false;
    place.resize(separator);
  }
  // The type of f_type varies by platform and may be signed; the cast lets a magic number with its
  // top bit set still match.
  return std::ranges::count(kNetworkFileSystems, static_cast<uint32_t>(volume.f_type)) > 0;
}

std::string temporaryDirectory() {
  const std::string setting = environmentVariable("TMPDIR");
  const std::string directory = setting.empty() ? "/tmp" : setting;
  return directory.ends_with(kPathSeparator) ? directory : directory + kPathSeparator;
}

std::error_code createPrivateFile(const std::string& path) {
  const int descriptor =
      open(nativePath(path), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  const std::error_code error = errorUnless(descriptor >= 0);
  if (!error) close(descriptor);
  return error;
}

std::error_code createPrivateDirectory(const std::string& path) {
  return errorUnless(mkdir(nativePath(path), S_IRWXU) == 0);
}

std::error_code removeFile(const std::string& path) {
  if (unlink(nativePath(path)) == 0) return {};
  // Kept now, because lstat() may overwrite errno.
  const std::error_code error = errorUnless(false);
  struct stat status {};
  // If the name is not found, there was nothing to remove, which counts as success. EACCES leaves
  // that question open, so the error from unlink() stands.
  return lstat(nativePath(path), &status) == 0 || errno == EACCES ? error : std::error_code();
}

void removeEmptyDirectory(const std::string& path) {
  rmdir(nativePath(path));
}

int openForReading(const std::string& path) {
  const int descriptor = openPath(path, O_RDONLY);
  struct stat status {};
  // open() accepts a directory for reading, so the type is checked on the descriptor.
  if (descriptor < 0 || (fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode)))
    return descriptor;
  close(descriptor);
  return -1;
}

int openForWriting(const std::string& path) {
  return openPath(path, O_RDWR | O_CREAT | O_TRUNC);
}

void closeDescriptor(int descriptor) {
  close(descriptor);
}

int64_t readDescriptor(int descriptor, char* target, size_t room) {
  return retryIfInterrupted([&] { return read(descriptor, target, room); });
}

int64_t writeDescriptor(int descriptor, const char* bytes, size_t count) {
  size_t done = 0;
  // Carries on after a partial write. If 6 of 10 bytes are written and the next call fails, the
  // result is 6; if the first call fails, it is -1.
  while (done < count) {
    const auto step =
        retryIfInterrupted([&] { return write(descriptor, bytes + done, count - done); });
    if (step < 0 && done == 0) return -1;
    if (step <= 0) break;
    done += step;
  }
  return static_cast<int64_t>(done);
}

int64_t seekDescriptor(int descriptor, int64_t offset, int origin) {
  return lseek(descriptor, offset, origin);
}

InputFile::~InputFile() {
  if (isOpen()) close(descriptor_);
}

std::optional<size_t> InputFile::read(char* target, size_t room) const {
  const int64_t count = readDescriptor(descriptor_, target, room);
  return count < 0 ? std::nullopt : std::optional<size_t>(count);
}

int64_t InputFile::seek(int64_t offset, std::ios::seekdir origin) const {
  if (origin == std::ios::beg) return lseek(descriptor_, offset, SEEK_SET);
  return lseek(descriptor_, offset, origin == std::ios::end ? SEEK_END : SEEK_CUR);
}

}  // namespace DAZodadeNS::platform
