// The walk that writes a tree, and the ways to save.

#include <array>
#include <optional>
#include <sstream>
#include <type_traits>

#include <unicode/utf16.h>

#include "dazodade/foundation/char.h"
#include "dazodade/values/color.h"
#include "dazodade/xml/document.h"
#include "dazodade/xml/xml_util.h"

#include "foundation/scope_exit.h"
#include "foundation/text.h"
#include "xml/dom/node_internals.h"
#include "xml/serializer/serializer_impl.h"

namespace DAZodadeNS {
namespace {

// An HTML attribute may be called "@click", and one that an error callback let through may have
// no name at all. XML has no way to write them: they are left out, so that what is saved loads.
bool isXmlName(ZRName name) {
  const std::u16string_view text = toView(name);
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    UChar32 c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    if (!(at == 0 ? ZRChar::isNCNameStartChar(c) : ZRChar::isNCNameChar(c))) return false;
  }
  return !text.empty();
}

// A document uses few attribute names, each many times, so a save reads each name's characters
// once: a name found good keeps a place by its number.
class WritableNameCache {
public:
  bool isWritable(ZRName name) {
    ZRName& known = known_[static_cast<size_t>(ZRNameEnum(name)) % known_.size()];
    if (known == name && !name.isEmpty()) return true;
    if (!isXmlName(name)) return false;
    known = name;
    return true;
  }

private:
  static constexpr size_t kPlaces = 64;
  std::array<ZRName, kPlaces> known_{};
};

// Writes through the library's own serializer with direct calls, and hands it texts as they are
// stored; through any other with the virtual calls alone.
template <class Serializer>
class TreeWriter {
public:
  static constexpr bool kOwn = std::is_same_v<Serializer, ZRXmlSerializerImpl>;

  TreeWriter(Serializer& out, bool cssColors) : out_(out), cssColors_(cssColors) {}

  void write(ZRNode* root, bool startTagOnly) {
    holdBack();
    try {
      writeNodes(root, startTagOnly);
    } catch (...) {
      ignoreErrors([this] { sendHeldBack(); });
      throw;
    }
    sendHeldBack();
  }

private:
  // The top of a document is written whole, as the host built it or a forgiving load kept it: a
  // document of several elements, or with text beside them, is what the host asked for. White
  // space there is written as it is, since a reference would be no white space.
  void writeNodes(ZRNode* root, bool startTagOnly) {
    if (root->getNodeType() != ZRNode::DOCUMENT_NODE) return writeTree(*root, startTagOnly);
    for (ZRNode* node = root->getFirstChild(); node; node = node->getNextSibling()) {
      if (isWhiteSpaceText(*node)) {
        out_.ignorableWhitespace(node->getText());
        continue;
      }
      writeTree(*node, startTagOnly);
      if (startTagOnly && node->isElementNode()) return;
    }
  }

  void writeTree(ZRNode& root, bool startTagOnly) {
    bool atPostVisit = false;
    for (ZRNode* node = &root; node; node = nextNode(root, *node, atPostVisit)) {
      if (const ZRNode::ZRNodeType type = node->getNodeType(); type != ZRNode::ELEMENT_NODE) {
        writeOther(*node, type);
      } else if (atPostVisit) {
        writeEndTag(*node);
      } else if (isHostText(*node)) {
        out_.text(node->getText());
        atPostVisit = true;
      } else {
        writeStartTag(*node);
        if (startTagOnly) return;
      }
    }
  }

  static bool isWhiteSpaceText(const ZRNode& node) {
    return node.getNodeType() == ZRNode::TEXT_NODE && ZRChar::isWhitespace(node.getText());
  }

  // What a tag is written with: a node's namespace, prefix and local name.
  struct NodeNames {
    ZRName ns;
    ZRName prefix;
    ZRName local;
  };

  // The library's own elements and attributes would answer the same to the calls.
  static NodeNames namesOf(const ZRNode& node) {
    if (isExactly<ElementNS>(node)) {
      const auto& element = static_cast<const ElementNS&>(node);
      return {element.ElementNS::getNamespaceUri(), element.ElementNS::getPrefix(),
              element.ElementNS::getLocalName()};
    }
    if (isExactly<Attr>(node)) return {{}, {}, static_cast<const Attr&>(node).Attr::getLocalName()};
    return {node.getNamespaceUri(), node.getPrefix(), node.getLocalName()};
  }

  // An end tag needs no prefix, so a host's element is asked for its namespace and name alone.
  void writeEndTag(const ZRNode& element) {
    if (isExactly<ElementNS>(element)) {
      const NodeNames names = namesOf(element);
      out_.endTag(names.ns, names.local);
    } else {
      const ZRName ns = element.getNamespaceUri();
      out_.endTag(ns, element.getLocalName());
    }
  }

  // An element of the host's that stands for its text.
  static bool isHostText(const ZRNode& element) {
    return !isLibraryElement(element) && element.isText() &&
           element.getLocalName() == NAME_HASH_TEXT;
  }

  // The step of a ZRTreeIterator in PRE_POST_ORDER, with the same calls on the nodes, but none of
  // its own.
  static ZRNode* nextNode(const ZRNode& root, ZRNode& node, bool& atPostVisit) {
    if (!atPostVisit) {
      if (ZRNode* child = node.getFirstChild()) return child;
      atPostVisit = true;
      if (node.isElementNode()) return &node;
    }
    if (&node == &root) return nullptr;
    if (ZRNode* sibling = node.getNextSibling()) {
      atPostVisit = false;
      return sibling;
    }
    return node.getParentNode();
  }

  void writeOther(const ZRNode& node, ZRNode::ZRNodeType type) {
    switch (type) {
      case ZRNode::TEXT_NODE: writeText(node); break;
      case ZRNode::PROCESSING_INSTRUCTION_NODE: out_.processingInstruction(node.getText()); break;
      case ZRNode::DOCUMENT_NODE:
      case ZRNode::DOCUMENT_FRAGMENT_NODE: break;
      default: throwCommonError(ERR_UNSUPPORTED_NODE_TYPE, FN_DOCUMENT_DO_SAVE);
    }
  }

  void writeText(const ZRNode& node) {
    if constexpr (kOwn) {
      if (const CompactText* text = NodeInternals::plainText(node)) return out_.text(*text);
    }
    out_.text(node.getText());
  }

  void writeStartTag(ZRNode& element) {
    tag_ = namesOf(element);
    out_.startTag(tag_.ns, tag_.prefix, tag_.local);
    if (!isLibraryElement(element)) {
      // The host may write to the serializer or its stream from here.
      sendHeldBack();
      element.finishAttributes();
      holdBack();
    }
    forEachAttribute(element, [this](const ZRNode& attribute) { writeAttribute(attribute); });
  }

  void writeAttribute(const ZRNode& attribute) {
    if constexpr (kOwn) {
      if (const CompactText* text = NodeInternals::plainText(attribute)) {
        const NodeNames names = namesOf(attribute);
        if (writableNames_.isWritable(names.local) &&
            !contradictsTag(names.ns, names.prefix, names.local, *text))
          out_.attribute(names.ns, names.prefix, names.local, *text);
        return;
      }
    }
    writeTypedAttribute(attribute, attribute.getNodeValue());
  }

  void writeTypedAttribute(const ZRNode& attribute, const ZRValue& value) {
    const ZRName name = attribute.getLocalName();
    if (value.isColor())
      writeAttribute(attribute, name, value.getColorValue().toString(cssColors_));
    else if (value.isCompound())
      writeMembers(attribute, *value.getNamedValueMap());
    else if (!value.isNull() && !value.isRCObject())
      writeAttribute(attribute, name, value.toValueText());
  }

  void writeMembers(const ZRNode& attribute, const ZRNamedValueMap& members) {
    for (ZRNamedValueMapIterator each(&members); each.hasNext();) {
      const ZRNamedValue& member = each.next();
      ZRName name = attribute.getLocalName();
      if (!member.getName().isEmpty()) name = ZRName(name.toString() + u"." + member.getName());
      writeAttribute(attribute, name, member.toValueText());
    }
  }

  // The name is the attribute's own, or for a compound's member the one made with its name.
  void writeAttribute(const ZRNode& attribute, ZRName name, const UnicodeString& text) {
    if (!writableNames_.isWritable(name)) return;
    const ZRName ns = attribute.getNamespaceUri();
    const ZRName prefix = attribute.getPrefix();
    if (!contradictsTag(ns, prefix, name, text)) out_.attribute(ns, prefix, name, text);
  }

  // An element keeps its own namespace, whatever a declaration among its attributes says of its
  // prefix: an HTML root with a valueless xmlns attribute is in the XHTML namespace all the same.
  template <class Text>
  bool contradictsTag(ZRName ns, ZRName prefix, ZRName name, const Text& value) const {
    const std::optional<ZRName> declared = ZRXmlSerializerImpl::declaredPrefix(ns, prefix, name);
    return declared && *declared == tag_.prefix && textOf(value) != tag_.ns.toString();
  }

  static UnicodeString textOf(const CompactText& text) { return text.toString(); }
  static const UnicodeString& textOf(const UnicodeString& text) { return text; }

  // Ours can gather the output of many calls.
  void holdBack() {
    if constexpr (kOwn) out_.holdBack();
  }

  void sendHeldBack() {
    if constexpr (kOwn) out_.sendHeldBack();
  }

  Serializer& out_;
  bool cssColors_;
  WritableNameCache writableNames_;
  // The names of the element whose start tag is being written.
  NodeNames tag_;
};

void writeDeclaration(ZRXmlSerializer& out) {
  out.startDocument(ZREmptyString::EMPTY_VALUE, ZREmptyString::EMPTY_VALUE);
}

// After a failed save. The host may hold the serializer, which must not keep a stream that is the
// caller's, or our own.
void letGoOfOutput(ZRXmlSerializer& out) {
  if (auto* own = dynamic_cast<ZRXmlSerializerImpl*>(&out))
    own->dropOutput();
  else
    ignoreErrors([&] { out.endDocument(); });
}

}  // namespace

ZRXmlSerializer* ZRDocument::getSerializer() {
  if (!serializer_) serializer_ = ZRXmlUtil::createXmlSerializer();
  return serializer_;
}

void ZRDocument::doSave(ZRNode* node, bool startTagOnly) {
  const ZRElement* root = getDocumentElement();
  const bool cssColors = root && root->getNamespaceUri() == NAME_NS_SVG;
  const ZRPtr<ZRXmlSerializer> out = getSerializer();
  if (auto* own = dynamic_cast<ZRXmlSerializerImpl*>(out.get()))
    TreeWriter(*own, cssColors).write(node, startTagOnly);
  else
    TreeWriter(*out, cssColors).write(node, startTagOnly);
}

template <class Prolog>
void ZRDocument::saveWhole(ZRNode* node, const Prolog& writeProlog) {
  const ZRPtr<ZRXmlSerializer> serializer = getSerializer();
  try {
    writeProlog(*serializer);
    doSave(node ? node : this);
    serializer->endDocument();
  } catch (...) {
    letGoOfOutput(*serializer);
    setSerializer(nullptr);
    throw;
  }
}

void ZRDocument::saveWithInstruction(ZRNode* node, const UnicodeString& processingInstruction) {
  saveWhole(node, [&](ZRXmlSerializer& out) {
    writeDeclaration(out);
    if (!processingInstruction.isEmpty()) out.processingInstruction(processingInstruction);
  });
}

void ZRDocument::save(const UnicodeString& fileName, ZRNode* node, const UnicodeString& encoding,
                      const UnicodeString& processingInstruction) {
  getSerializer()->setOutput(fileName, encoding);
  saveWithInstruction(node, processingInstruction);
}

void ZRDocument::save(std::ostream& stream, ZRNode* node, const UnicodeString& encoding,
                      const UnicodeString& processingInstruction) {
  getSerializer()->setOutput(stream, encoding);
  saveWithInstruction(node, processingInstruction);
}

void ZRDocument::save(const UnicodeString& comment, const UnicodeString& docType,
                      std::ostream& stream, ZRNode* node, const UnicodeString& encoding) {
  getSerializer()->setOutput(stream, encoding);
  saveWhole(node, [&](ZRXmlSerializer& out) {
    writeDeclaration(out);
    if (!comment.isEmpty()) out.comment(comment);
    if (!docType.isEmpty()) out.docdecl(docType);
  });
}

UnicodeString ZRDocument::saveXml(ZRNode* node) {
  std::ostringstream stream;
  saveWhole(node, [&](ZRXmlSerializer& out) {
    out.setOutput(stream, u"UTF-8");
    if (isSelf(node)) writeDeclaration(out);
  });
  return fromUtf8(stream.view());
}

void ZRDocument::saveDocumentElement(const UnicodeString& fileName) {
  getSerializer()->setOutput(fileName, ZREmptyString::EMPTY_VALUE);
  saveDocumentStart();
}

void ZRDocument::saveDocumentElement(std::ostream& stream) {
  getSerializer()->setOutput(stream, ZREmptyString::EMPTY_VALUE);
  saveDocumentStart();
}

void ZRDocument::saveDocumentStart() {
  writeDeclaration(*getSerializer());
  doSave(getDocumentElement(), true);
}

void ZRDocument::saveChildElement(ZRNode* node) {
  doSave(node);
}

void ZRDocument::closeDocumentElement() {
  if (const ZRElement* root = getDocumentElement())
    getSerializer()->endTag(root->getNamespaceUri(), root->getLocalName());
  getSerializer()->endDocument();
}

}  // namespace DAZodadeNS
