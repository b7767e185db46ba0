// Where a resource is, and how to open it.

#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// A loaded dynamic library.
using ZRModuleHandle = struct ZRModule*;

/// A host's own source of resources; see ZRUri::getStreamFromResolver().
class ZR_API ZRUriReferenceResolver2 {
public:
  using WriteCallback = int (*)(int length, const char* data, void* context);

  virtual ~ZRUriReferenceResolver2() = default;

  /// Hands the bytes of `uri` to `write`, with `context`, in as many calls as it likes. Returns
  /// whether the resource was delivered.
  virtual bool resolve(const char16_t* uri, WriteCallback write, void* context) = 0;
};

/// A local path, an absolute URI or a relative reference, held as one normalised text. No text is
/// refused: what cannot be a URI is percent-escaped. One thread at a time uses an object.
///
/// The opening functions throw nothing. They return a stream that the caller deletes, or null.
class ZR_API ZRUri {
public:
  /// How a constructor reads its text.
  enum URISTRTYPE : int {
    /// A local path if it begins with a drive letter or holds a backslash, else a URI.
    URISTR_DETECT = 0,
    /// A URI if it begins with a scheme, else a local path. This is the type for a file's name.
    URISTR_BY_SCHEME = 1,
    /// As the two above, less one pair of quotes. What stands in "url( )" is always a URI.
    URISTR_CSS_DETECT = 2,
    URISTR_CSS_BY_SCHEME = 3,
  };

  /// What getIStream() learns about a resource, and the limits that a download obeys.
  struct ContentInfo {
    UnicodeString contentType;  ///< The media type without its parameters.
    UnicodeString charset;
    UnicodeString contentLanguage;
    int32_t contentLength = -1;  ///< -1 if it is unknown or does not fit.

    // A negative limit leaves the platform's default.
    int32_t connectTimeout = -1;  ///< In milliseconds.
    int32_t connectRetries = -1;  ///< How often a failed connection is tried again.
    int32_t connectBackoff = -1;  ///< Milliseconds between those tries.
  };

  ZRUri() = default;
  explicit ZRUri(const UnicodeString& text, URISTRTYPE type = URISTR_DETECT);
  /// Resolves `reference` against `base`. The rules know "jar:" and drive letters, and part from
  /// RFC 3986: an empty reference gives the empty URI, a dot segment at the very end stays, and
  /// "//host/x", "?query" and "#fragment" are merged like any other path. Against a base without a
  /// scheme a local path stays a path unless it or the base holds an escape: "d e.xml" against
  /// "dir/x.xml" gives "dir/d e.xml", which a URI read from that text escapes, and against
  /// "a%20b/x.xml" it gives "a%20b/d%20e.xml".
  ZRUri(const ZRUri& base, const UnicodeString& reference, URISTRTYPE type = URISTR_DETECT);
  ZRUri(const ZRUri&) = default;
  ZRUri(ZRUri&&) noexcept = default;
  ZRUri& operator=(const ZRUri&) = default;
  ZRUri& operator=(ZRUri&&) noexcept = default;
  virtual ~ZRUri();

  const UnicodeString& toString() const { return text_; }
  operator const UnicodeString&() const { return text_; }
  bool isEmpty() const { return text_.isEmpty(); }
  bool operator==(const ZRUri& other) const { return text_ == other.text_; }
  bool operator<(const ZRUri& other) const { return text_ < other.text_; }

  /// As written, without the colon. A scheme has at least two characters, so a drive is none.
  UnicodeString getScheme() const;
  bool isAbsolute() const;
  /// True for a relative reference too.
  bool isFile() const;
  bool isDataScheme() const;
  bool isJarScheme() const;
  /// Whether the text ends with '/'.
  bool isDirectory() const;

  /// The unescaped path of a file: "/tmp/x", "C:\x" or "\\server\share\x". Any other URI gives its
  /// text.
  UnicodeString getLocalPath() const;
  /// The last segment; unescaped only for a "file:" URI.
  UnicodeString getFileName() const;
  /// From the last dot of the last segment to the end of the text, query and fragment included.
  UnicodeString getExtension() const;
  /// The directory with its closing separator, as a local path if it has one; "./" if there is no
  /// directory. Empty for a "data:" URI.
  UnicodeString getBaseString() const;
  /// This URI as seen from the directory of `base`; empty if they share no leading directory.
  UnicodeString getRelativeUri(const UnicodeString& base) const;

  /// Replaces the extension by `extension`, which includes its dot, and returns the old one. A
  /// directory stays as it is and gives the bogus string.
  UnicodeString setExtension(const UnicodeString* extension);
  UnicodeString setExtension(const UnicodeString& extension) { return setExtension(&extension); }
  /// Cuts the text at the first '#' and returns what was cut, '#' included.
  UnicodeString removeFragment();
  /// Each appends the separator unless it is there already, and returns a copy of the result.
  UnicodeString toDirectory() { return toDirectory(text_, u'/'); }
  static UnicodeString toDirectory(UnicodeString& path, char16_t separator);

  /// Decodes percent-escapes as UTF-8. A '%' that begins no escape stays.
  static UnicodeString unescape(const UnicodeString& text);

  /// Directories count as files here.
  bool isFileExists() const;
  static bool isFileExists(const char* path);
  static bool isFileExists(const char16_t* path);
  /// Compares the local paths as texts, ignoring case only where they have a drive or a host.
  bool isSameFile(const ZRUri& other) const;
  /// Whether this is a "file:" URI on a network drive.
  bool isRemote() const;

  /// Opens a local file, a "data:" URI (whose text, unless it is base64, arrives as UTF-16LE with a
  /// byte-order mark), an archive entry ("jar:") or an HTTP or HTTPS download. If the data breaks
  /// off, the stream ends with its bad flag set.
  ///
  /// `info` and `errorText` may be null, and a local file touches neither. With `follow`, a
  /// redirected download **changes this URI** to the address that was read.
  std::istream* getIStream(ContentInfo* info, UnicodeString* errorText, bool follow = false) const;
  std::istream* getIStream() const { return getIStream(nullptr, nullptr, false); }
  /// Creates the local file or empties it, whatever `truncate` says.
  std::ostream* getOStream(bool truncate = true) const;
  /// Opens an existing local file for reading and writing.
  std::fstream* getFStream() const;

  /// The local file, decompressed if it is gzip.
  std::istream* getGzipStream() const;
  /// The same for `source` from its start, which must outlive the result.
  static std::istream* getGzipStream(std::istream& source);
  bool isGzip() const;
  /// Rewinds `source` and leaves it after the two bytes that tell.
  static bool isGzip(std::istream& source);

  /// Replaces an "http:" or "https:" URI by the address it redirects to, and says whether it did.
  /// The server is asked only about an address that this process has not seen yet.
  bool checkRedirection();

  /// The resource as the installed resolver delivers it. Nothing else consults the resolver.
  std::istream* getStreamFromResolver() const;
  /// Returns the previous resolver. It stays the host's, which installs it before threads use it.
  static ZRUriReferenceResolver2* setUriReferenceResolver2(ZRUriReferenceResolver2* resolver);

  /// The user agent of downloads; empty selects the library's own.
  static void setUserAgent(const UnicodeString& agent);
  /// Valid until the next setUserAgent() or cleanup().
  static const UnicodeString& getUserAgent();
  /// Forgets the user agent.
  static void cleanup();

  /// `fileName` in the first of these directories: the existing one that the environment variable
  /// names; that of the module, or of the program if the module is not loaded; "./". In the last
  /// case a dynamic library's name stays bare, for the system's search. Any argument may be null.
  static ZRUri getModuleUri(const char* moduleName, const char* fileName, const char* variableName);
  /// Null if the library at the local path does not load.
  ZRModuleHandle loadLibrary() const;
  static void* getProcAddress(ZRModuleHandle module, const char* name);
  static void freeLibrary(ZRModuleHandle module);

protected:
  // Mutable only for getIStream(), which with `follow` gives back the address that was read.
  mutable UnicodeString text_;

private:
  static std::unique_ptr<UnicodeString> s_userAgent;
  static ZRUriReferenceResolver2* s_resolver2;
};

}  // namespace DAZodadeNS
