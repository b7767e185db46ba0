/*
 * Opens the bytes behind a URI as a stream, by its kind: a local file, a data URI decoded into
 * memory, an archive entry, or else a download. openUri() does this without changing the URI and
 * turns an exception into an error text; getIStream() hands the result on as a raw pointer that
 * the caller owns. Beside these stand streams for writing, a gzip test on the first bytes, and a
 * resolver that all URIs share through a static pointer.
 */
#include "io/uri/opening.h"

#include "dazodade/io/data_uri.h"
#include "dazodade/io/gzip_stream.h"
#include "dazodade/io/mem_stream.h"
#include "dazodade/values/util.h"

#include "foundation/text.h"
#include "io/streams/file_stream.h"
#include "io/streams/stream_util.h"
#include "io/zip/jar.h"
#include "platform/file.h"

namespace DAZodadeNS {
namespace {

template <class Stream>
std::unique_ptr<Stream> ifOpen(std::unique_ptr<Stream> stream) {
  // A stream that failed to open is destroyed here, so callers have just null to test for.
  return stream->is_open() ? std::move(stream) : nullptr;
}

template <class Stream>
Stream* openForWriting(const ZRUri& uri, std::ios::openmode mode) {
  if (!uri.isFile()) return nullptr;
  return ifOpen(platform::openFileStream<Stream>(toUtf8(uri.getLocalPath()), mode)).release();
}

std::unique_ptr<std::istream> openFile(const ZRUri& uri) {
  return ifOpen(std::make_unique<FileStream>(toUtf8(uri.getLocalPath())));
}

void writeUtf16(std::u16string_view text, std::ostream& out) {
  out.write(reinterpret_cast<const char*>(text.data()),
            static_cast<std::streamsize>(text.size() * sizeof(char16_t)));
}

std::unique_ptr<std::istream> openData(const ZRUri& uri, ZRUri::ContentInfo* info) {
  const ZRDataUri data(uri.toString());
  if (data.getDataPos() < 0) return nullptr;
  const std::u16string_view payload = toView(data.toString()).substr(data.getDataPos());
  auto stream = std::make_unique<ZRMemStream>();
  if (data.isBase64()) {
    ZRUtil::decodeBase64(payload.data(), static_cast<int>(payload.size()), *stream);
  } else {
    // The payload goes out as UTF-16 in the byte order of the host, and the mark tells a reader
    // which order that is: "A" gives FF FE 41 00 on a little-endian host.
    writeUtf16(u"\uFEFF", *stream);
    writeUtf16(payload, *stream);
  }
  if (stream->fail()) return nullptr;
  // Done after the last check, so a data URI that fails leaves `info` as the request had it.
  resetContentInfo(info, data.getMediaType());
  return stream;
}

// A URI whose text stands as it was given: an address that a download was read from is one already.
class AddressAsRead : public ZRUri {
public:
  explicit AddressAsRead(const UnicodeString& text) { text_ = text; }
};

std::unique_ptr<std::istream> openByScheme(const ZRUri& uri, OpenedResource& opened,
                                           UnicodeString* errorText) {
  // A text without a scheme counts as a file too, so what gets as far as the download has a
  // scheme, and not one of these three.
  if (uri.isFile()) return openFile(uri);
  if (uri.isDataScheme()) return openData(uri, &opened.info);
  if (uri.isJarScheme()) return openJarUri(toView(uri.toString()), &opened.info, errorText);

  UnicodeString finalUrl;
  std::unique_ptr<std::istream> download = openDownload(uri, &opened.info, errorText, finalUrl);
  if (!finalUrl.isEmpty()) opened.address = AddressAsRead(finalUrl);
  return download;
}

int resolverWriteCallback(int length, const char* data, void* context) {
  // A failed write is not reported to the resolver; it stays in the state of the stream, which
  // getStreamFromResolver() checks afterwards.
  if (length > 0) static_cast<ZRMemStream*>(context)->write(data, length);
  return 0;
}

}  // namespace

OpenedResource openUri(const ZRUri& uri, const ZRUri::ContentInfo* request,
                       UnicodeString* errorText) {
  // Made empty, which throws nothing, so that copying the URI and the request is guarded too.
  OpenedResource opened;
  try {
    opened.address = uri;
    if (request) opened.info = *request;
    // Assigned last, so an exception leaves the stream null, though address and info may be filled
    // in by then.
    opened.stream = openByScheme(uri, opened, errorText);
  } catch (...) {
    if (errorText) *errorText = u"Unknown exception";
  }
  return opened;
}

void resetContentInfo(ZRUri::ContentInfo* info, const UnicodeString& contentType) {
  if (!info) return;
  info->contentType = contentType;
  info->charset.remove();
  info->contentLanguage.remove();
  info->contentLength = -1;
}

// Although const, this can change the URI: with `follow` and an opened stream, text_ becomes the
// address that was read, and later references resolve against that. `info` is overwritten even if
// nothing opened.
std::istream* ZRUri::getIStream(ContentInfo* info, UnicodeString* errorText, bool follow) const {
  OpenedResource opened = openUri(*this, info, errorText);
  if (info) *info = std::move(opened.info);
  if (follow && opened.stream) text_ = std::move(opened.address.text_);
  return opened.stream.release();
}

std::ostream* ZRUri::getOStream(bool truncate) const {
  return openForWriting<std::ofstream>(*this, truncate ? std::ios::trunc : std::ios::out);
}

std::fstream* ZRUri::getFStream() const {
  return openForWriting<std::fstream>(*this, std::ios::in | std::ios::out);
}

std::istream* ZRUri::getGzipStream() const {
  try {
    // Lack of memory becomes null here, while any other exception goes on to the caller.
    return ifOpen(std::make_unique<ZRGzipIStream>(getLocalPath())).release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::istream* ZRUri::getGzipStream(std::istream& source) {
  return new ZRGzipIStream(source);
}

bool ZRUri::isGzip() const {
  // Opens the resource for this test alone, so for an http URI the question costs a download.
  const std::unique_ptr<std::istream> stream(getIStream());
  return stream && isGzip(*stream);
}

bool ZRUri::isGzip(std::istream& source) {
  try {
    rewindSource(source);
    char magic[ZRGzipIStreamBuf::MAGIC.size()];
    // The read position is not put back, and a source shorter than the magic bytes is left with
    // its fail bit set.
    return source.read(magic, sizeof magic) &&
           std::string_view(magic, sizeof magic) == ZRGzipIStreamBuf::MAGIC;
  } catch (...) {
    return false;
  }
}

ZRUriReferenceResolver2* ZRUri::s_resolver2 = nullptr;

// Gives back the resolver set before, or null, so that a caller can restore it. Neither is deleted
// here: the caller keeps ownership, and the new one must live for as long as it is set.
ZRUriReferenceResolver2* ZRUri::setUriReferenceResolver2(ZRUriReferenceResolver2* resolver) {
  return std::exchange(s_resolver2, resolver);
}

std::istream* ZRUri::getStreamFromResolver() const {
  if (!s_resolver2) return nullptr;
  auto stream = std::make_unique<ZRMemStream>();
  // Copied because resolve() takes a pointer to zero-terminated text, which a view does not
  // promise.
  const std::u16string uri(toView(text_));
  if (!s_resolver2->resolve(uri.c_str(), resolverWriteCallback, stream.get()) || stream->fail())
    return nullptr;
  return stream.release();
}

}  // namespace DAZodadeNS
