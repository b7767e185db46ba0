#pragma once

#include <map>
#include <optional>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/io/uri.h"

namespace DAZodadeNS {

class ZRTokenizer;

/// A "data:" URI (RFC 2397) with its header taken apart. Its text is percent-decoded.
///
/// The scheme and the names of parameters are compared with their case. Of two parameters with one
/// name the first counts.
class ZR_API ZRDataUri : public ZRUri {
public:
  explicit ZRDataUri(const UnicodeString& text, URISTRTYPE type = URISTR_DETECT);
  ZRDataUri(const ZRUri& base, const UnicodeString& reference, URISTRTYPE type = URISTR_DETECT);

  /// Where the data begins in the text. If the header is malformed this is -1, and the other
  /// functions know only what came before the fault.
  int getDataPos() const { return dataPos_; }
  /// "type/subtype" as written, or empty.
  const UnicodeString& getMediaType() const { return mediaType_; }
  bool isBase64() const { return base64_; }

  /// Empty if the parameter is absent.
  const UnicodeString& getStringParam(const UnicodeString& name) const;
  /// Each gives the default unless the whole value is a number; for the first, one without a point.
  int getIntegerParam(const UnicodeString& name, int defaultValue) const;
  float getRealParam(const UnicodeString& name, float defaultValue) const;
  /// The value in lower case, interned.
  ZRName getLowerNameParam(const UnicodeString& name) const;

  /// The same four by the number of a name.
  const UnicodeString& getStringParam(ZRNameEnum name) const {
    return getStringParam(ZRName(name).toString());
  }
  int getIntegerParam(ZRNameEnum name, int defaultValue) const {
    return getIntegerParam(ZRName(name).toString(), defaultValue);
  }
  float getRealParam(ZRNameEnum name, float defaultValue) const {
    return getRealParam(ZRName(name).toString(), defaultValue);
  }
  ZRName getLowerNameParam(ZRNameEnum name) const {
    return getLowerNameParam(ZRName(name).toString());
  }

  /// The parameter "page", or 0.
  int getPageNumber() const { return getIntegerParam(NAME_PAGE, 0); }

private:
  void init();
  bool readHeader(ZRTokenizer& tokenizer);
  bool readMediaType(ZRTokenizer& tokenizer);
  bool readParameter(ZRTokenizer& tokenizer);
  std::optional<double> getNumber(const UnicodeString& name, bool allowsFraction) const;

  int dataPos_ = -1;
  bool base64_ = false;
  UnicodeString mediaType_;
  // By text, not by name: opening a document's URIs should not fill the shared name table.
  std::map<UnicodeString, UnicodeString> params_;
};

}  // namespace DAZodadeNS
