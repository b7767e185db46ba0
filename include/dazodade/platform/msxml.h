// The part of MSXML that ZRMSXmlParser needs: a document that loads an address and shows it as
// read-only nodes. This system has no MSXML, so the library provides it over libxml2.

#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "dazodade/export.h"

namespace DAZodadeNS::platform {

/// A text that belongs to the document it came from. A null one counts as empty.
struct Bstr {
  const char16_t* text = nullptr;
  size_t length = 0;
};

/// Thrown by a call that fails. A document that does not parse is no such failure.
struct ZR_API ComError {
  std::u16string description;
};

/// A node, valid until its document loads again or ends. A step that leads nowhere gives null.
class ZR_API IXMLDOMNode {
public:
  enum NodeType : int {
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    /// Its children are the entity's content.
    NODE_ENTITY_REFERENCE = 5,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
  };

  virtual ~IXMLDOMNode() = default;

  virtual NodeType getNodeType() const = 0;
  virtual const IXMLDOMNode* getParentNode() const = 0;
  virtual const IXMLDOMNode* getFirstChild() const = 0;
  virtual const IXMLDOMNode* getNextSibling() const = 0;
  bool hasChildNodes() const { return getFirstChild() != nullptr; }
  /// In the order of the tag, namespace declarations among them.
  virtual std::span<const IXMLDOMNode* const> getAttributes() const = 0;

  virtual Bstr getPrefix() const = 0;
  virtual Bstr getBaseName() const = 0;
  virtual Bstr getNamespaceURI() const = 0;
  /// Null for an element, an entity reference and the document.
  virtual Bstr getNodeValue() const = 0;
};

/// Why the last load() failed; all empty after one that succeeded.
struct IXMLDOMParseError {
  std::u16string reason;
  /// From 1; both are 0 for an error that has no position.
  int line = 0;
  int linepos = 0;
};

/// A loaded document. It counts its references, so a ZRPtr can hold it.
class ZR_API IXMLDOMDocument {
public:
  virtual int addRef() const = 0;
  virtual int release() const = 0;

  /// Null if nothing is loaded.
  virtual const IXMLDOMNode* getDocumentElement() const = 0;

protected:
  virtual ~IXMLDOMDocument() = default;
};

/// A document that can load. Every setting is off at first. It cannot load in the background or
/// validate, and throws if asked to; it supplies no attribute defaults from a DTD.
class ZR_API IXMLDOMDocument2 : public IXMLDOMDocument {
public:
  virtual void setAsync(bool on) = 0;
  virtual void setValidateOnParse(bool on) = 0;
  /// Only "ServerHTTPRequest" is known, and there is but one way to download.
  virtual void setProperty(std::u16string_view name, bool value) = 0;
  /// Whether text of nothing but white space gets a node.
  virtual void setPreserveWhiteSpace(bool on) = 0;
  /// Whether the external DTD and external entities are read. If not, such entities are empty.
  virtual void setResolveExternals(bool on) = 0;

  /// Replaces the content by that of a file:, http: or https: URI, or an escaped path. On failure
  /// the document is empty and getParseError() tells why.
  virtual bool load(std::u16string_view address) = 0;
  virtual IXMLDOMParseError getParseError() const = 0;
};

/// A class identifier in its usual text form, with the braces.
struct ClassId {
  std::string_view text;
};

}  // namespace DAZodadeNS::platform
