// What the tests of the document tree share.

#pragma once

#include <initializer_list>
#include <string>

#include "dazodade/xml/document.h"

#include "tests/support/support.h"

namespace DAZodadeNS::test {

inline ZRName name(const char* text) {
  return utf16(text);
}

/// `node` as XML, without a declaration.
inline std::string xmlOf(ZRDocument& document, ZRNode* node = nullptr) {
  return utf8(document.saveXml(node ? node : document.getDocumentElement()));
}

/// A document for trees that are built by hand.
class TreeTest : public ::testing::Test {
protected:
  ZRPtr<ZRElement> element(const char* qualifiedName,
                           std::initializer_list<ZRNode*> children = {}) {
    ZRPtr<ZRElement> made = doc.createElement(name(qualifiedName));
    for (ZRNode* child : children) made->appendChild(child);
    return made;
  }
  ZRPtr<ZRTextNode> text(const char* data) { return doc.createTextNode(utf16(data)); }

  ZRDocument doc;
};

}  // namespace DAZodadeNS::test
