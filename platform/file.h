// Files and directories. A path is UTF-8; one with a NUL in it names nothing.

#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace DAZodadeNS::platform {

inline constexpr char kPathSeparator = '/';

/// True for a directory too.
bool fileExists(const std::string& path);
/// Whether the file lies, or would lie, on a network file system.
bool isOnNetworkDrive(const std::string& path);

/// Ends with a separator.
std::string temporaryDirectory();

/// Each makes a new entry that only its owner can use. If the name is taken, even by a link that
/// leads nowhere, the result is std::errc::file_exists.
std::error_code createPrivateFile(const std::string& path);
std::error_code createPrivateDirectory(const std::string& path);

/// Succeeds if there is no such file. A link is removed, not followed.
std::error_code removeFile(const std::string& path);
void removeEmptyDirectory(const std::string& path);

/// Opens a standard file stream in binary mode. On failure it is not open, and its fail flag is
/// set.
template <class FileStream>
std::unique_ptr<FileStream> openFileStream(const std::string& path, std::ios::openmode mode) {
  const bool hasNul = path.find('\0') != std::string::npos;
  return std::make_unique<FileStream>(hasNul ? "" : path, mode | std::ios::binary);
}

// Files as descriptors. Every failure is -1.

/// A directory does not open.
int openForReading(const std::string& path);
/// Creates the file or empties it. The descriptor can read too.
int openForWriting(const std::string& path);
void closeDescriptor(int descriptor);

/// Each returns the count. A read gives 0 only at the end; a write is short only if it failed.
int64_t readDescriptor(int descriptor, char* target, size_t room);
int64_t writeDescriptor(int descriptor, const char* bytes, size_t count);

/// `origin` is SEEK_SET, SEEK_CUR or SEEK_END. Returns the new position.
int64_t seekDescriptor(int descriptor, int64_t offset, int origin);

/// A file open for reading, without a buffer.
class InputFile {
public:
  explicit InputFile(const std::string& path) : descriptor_(openForReading(path)) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  bool isOpen() const { return descriptor_ >= 0; }
  /// The count read, which is 0 only at the end; nothing if the read fails.
  std::optional<size_t> read(char* target, size_t room) const;
  /// The new position, or -1.
  int64_t seek(int64_t offset, std::ios::seekdir origin) const;

private:
  int descriptor_;
};

}  // namespace DAZodadeNS::platform
