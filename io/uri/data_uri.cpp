#include "dazodade/io/data_uri.h"

#include <unicode/locid.h>

#include "dazodade/values/tokenizer.h"
#include "dazodade/values/util.h"

#include "foundation/numeric.h"
#include "foundation/text.h"
#include "io/uri/uri_text.h"

namespace DAZodadeNS {

ZRDataUri::ZRDataUri(const UnicodeString& text, URISTRTYPE type) : ZRUri(text, type) {
  init();
}

ZRDataUri::ZRDataUri(const ZRUri& base, const UnicodeString& reference, URISTRTYPE type)
    : ZRUri(base, reference, type) {
  init();
}

const UnicodeString& ZRDataUri::getStringParam(const UnicodeString& name) const {
  const auto found = params_.find(name);
  if (found == params_.end()) return ZREmptyString::EMPTY_VALUE;
  return found->second;
}

int ZRDataUri::getIntegerParam(const UnicodeString& name, int defaultValue) const {
  return saturatingCast<int>(getNumber(name, false).value_or(defaultValue));
}

float ZRDataUri::getRealParam(const UnicodeString& name, float defaultValue) const {
  return static_cast<float>(getNumber(name, true).value_or(defaultValue));
}

ZRName ZRDataUri::getLowerNameParam(const UnicodeString& name) const {
  return UnicodeString(getStringParam(name)).toLower(icu::Locale::getRoot());
}

void ZRDataUri::init() {
  if (!toView(text_).starts_with(kDataScheme)) return;
  if (text_.indexOf(u'%') >= 0) text_ = unescape(text_);
  const auto start = static_cast<int>(kDataScheme.size());
  ZRTokenizer tokenizer(text_.tempSubString(start), ZRTokenizer::TOKENIZER_MIME);
  if (readHeader(tokenizer)) dataPos_ = start + tokenizer.getOffset();
}

bool ZRDataUri::readHeader(ZRTokenizer& tokenizer) {
  if (tokenizer.nextToken() == ZRTokenizer::TOKEN_NAME) {
    if (!readMediaType(tokenizer)) return false;
    tokenizer.nextToken();
  }
  while (tokenizer.getTokenType() == ';' && !base64_) {
    if (!readParameter(tokenizer)) return false;
    tokenizer.nextToken();
  }
  return tokenizer.getTokenType() == ',';
}

bool ZRDataUri::readMediaType(ZRTokenizer& tokenizer) {
  const UnicodeString type = tokenizer.getTokenText();
  if (tokenizer.nextToken() != '/' || tokenizer.nextToken() != ZRTokenizer::TOKEN_NAME)
    return false;
  mediaType_ = type + u"/" + tokenizer.getTokenText();
  return true;
}

bool ZRDataUri::readParameter(ZRTokenizer& tokenizer) {
  const bool isNamed = tokenizer.nextToken() == ZRTokenizer::TOKEN_NAME;
  const UnicodeString name = isNamed ? tokenizer.getTokenText() : UnicodeString();
  base64_ = name == ZRName(NAME_BASE64).toString();
  if (base64_) return true;
  if (tokenizer.nextToken() != '=') return false;
  const int value = tokenizer.nextToken();
  if (value != ZRTokenizer::TOKEN_NAME && value != ZRTokenizer::TOKEN_STRING) return false;
  params_.emplace(name, tokenizer.getTokenText());
  return true;
}

std::optional<double> ZRDataUri::getNumber(const UnicodeString& name, bool allowsFraction) const {
  if (!params_.contains(name)) return std::nullopt;
  const std::u16string value(toView(getStringParam(name)));
  const char16_t* end = nullptr;
  bool hasFraction = false;
  const double number = ZRUtil::parseNumber(value.c_str(), &end, &hasFraction);
  if (*end != 0 || (hasFraction && !allowsFraction)) return std::nullopt;
  return number;
}

}  // namespace DAZodadeNS
