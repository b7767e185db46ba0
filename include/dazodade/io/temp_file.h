#pragma once

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// Owns one temporary file, and deletes it at the end or on taking another. Files and directories
/// are created for their owner alone, and never under a name that exists.
///
/// A copy names the same file, and whichever goes first deletes it. A file that cannot be created
/// or removed throws ERR_CANNOT_CREATE_TEMP_FILE or ERR_CANNOT_REMOVE_TEMP_FILE, though never from
/// the destructor. Any thread may call the static functions.
class ZR_API ZRTempFile {
public:
  /// With its closing separator. It is looked up once in the life of the process.
  static ZRCStr getTempDirectory();

  /// Creates an empty file, which is the caller's, and returns its path: `directory`, `prefix`, a
  /// unique part and `suffix`. No separator is added. No directory means the temporary directory.
  static ZRCStr getTempFile(const char* directory, const char* prefix, const char* suffix);
  static ZRCStr getTempFile(const UnicodeString& directory, const UnicodeString& prefix,
                            const UnicodeString& suffix);

  /// Whether the file is gone afterwards.
  static bool removeTempFile(const char* path);
  static bool removeTempFile(const UnicodeString& path);

  ZRTempFile() = default;
  /// Holds a new file from getTempFile().
  ZRTempFile(const char* directory, const char* prefix, const char* suffix);
  ZRTempFile(const UnicodeString& directory, const UnicodeString& prefix,
             const UnicodeString& suffix);
  ZRTempFile(const ZRTempFile&) = default;
  ZRTempFile& operator=(const ZRTempFile&) = default;
  ~ZRTempFile();

  ZRCStr getFileName() const { return fileName_; }
  bool isTempFile() const { return !fileName_.isEmpty(); }

  /// Takes over a file that exists or will exist. Like those below, returns the name now held.
  ZRCStr setFileName(const char* name);
  ZRCStr setFileName(const UnicodeString& name);
  /// Holds a new file from getTempFile().
  ZRCStr setFileName(const char* directory, const char* prefix, const char* suffix);
  ZRCStr setFileName(const UnicodeString& directory, const UnicodeString& prefix,
                     const UnicodeString& suffix);
  /// Holds a new file of just this name, in a directory of its own that goes with it.
  ZRCStr setFileNameInUUIDDirectory(const UnicodeString& name);
  /// Makes such a file without holding it. Neither function reports a failure to create it.
  ZRCStr getTempFileInUUIDDirectory(const UnicodeString& name);

  /// Leaves the file, and its directory, to the caller.
  ZRCStr releaseFileName();
  /// Deletes the file but keeps its name.
  void remove() const;

  /// Replaces the file's content by the decompressed `data` (RFC 1950), and says whether it could.
  bool inflate(const unsigned char* data, unsigned int size) const;

private:
  UnicodeString fileName_;
  UnicodeString uuidDirectory_;
};

}  // namespace DAZodadeNS
