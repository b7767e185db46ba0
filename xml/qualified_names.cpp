/*
 * Takes qualified names apart at their first colon and puts them together again, on strings or on
 * ZRName values.
 */
#include "dazodade/xml/xml_util.h"

namespace DAZodadeNS {

ZRName ZRXmlUtil::getPrefixFromQName(ZRName qualifiedName) {
  return getPrefixFromQNameStr(qualifiedName.toString());
}

UnicodeString ZRXmlUtil::getPrefixFromQNameStr(const UnicodeString& qualifiedName) {
  // A leading colon makes no prefix: "a:b" gives "a", but ":b" and "b" give an empty string.
  const int colon = qualifiedName.indexOf(u':');
  return colon > 0 ? UnicodeString(qualifiedName, 0, colon) : UnicodeString();
}

ZRName ZRXmlUtil::getLocalPartFromQName(ZRName qualifiedName) {
  const UnicodeString& text = qualifiedName.toString();
  // A name without a colon is its own local part and is returned without building a new one.
  return text.indexOf(u':') < 0 ? qualifiedName : ZRName(getLocalPartFromQNameStr(text));
}

UnicodeString ZRXmlUtil::getLocalPartFromQNameStr(const UnicodeString& qualifiedName) {
  // Without a colon the index is -1, so the copy starts at 0 and takes everything; "a:b:c" gives
  // "b:c".
  return {qualifiedName, qualifiedName.indexOf(u':') + 1};
}

ZRName ZRXmlUtil::makeQName(ZRName prefix, ZRName localName) {
  if (prefix.isEmpty()) return localName;
  return makeQNameStr(prefix.toString(), localName.toString());
}

UnicodeString ZRXmlUtil::makeQNameStr(const UnicodeString& prefix, const UnicodeString& localName) {
  return prefix.isEmpty() ? localName : prefix + u":" + localName;
}

UnicodeString ZRXmlUtil::makeNSQNameStr(const UnicodeString& namespaceUri,
                                        const UnicodeString& localName) {
  if (namespaceUri.isEmpty()) return localName;
  if (namespaceUri == ZRName(NAME_NS_XML).toString()) return makeQNameStr(u"xml", localName);
  if (namespaceUri == ZRName(NAME_NS_XMLNS).toString())
    return localName == u"xmlns" ? localName : makeQNameStr(u"xmlns", localName);
  // "urn:a" and "b" give "{urn:a}:b". The functions above cannot split this form, as they would
  // cut at the colon inside the URI.
  return u"{" + namespaceUri + u"}:" + localName;
}

}  // namespace DAZodadeNS
