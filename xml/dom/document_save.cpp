// The walk that writes a tree, and the ways to save.

#include <sstream>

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
  const UnicodeString& text = name.toString();
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (!(i == 0 ? ZRChar::isNCNameStartChar(c) : ZRChar::isNCNameChar(c))) return false;
  }
  return !text.isEmpty();
}

class TreeWriter {
public:
  TreeWriter(ZRXmlSerializer& out, bool cssColors)
      : out_(out), own_(dynamic_cast<ZRXmlSerializerImpl*>(&out)), cssColors_(cssColors) {}

  void write(const ZRNode* root, bool startTagOnly) {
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
  void writeNodes(const ZRNode* root, bool startTagOnly) {
    ZRTreeIterator walk(root, root, false, ZRTreeIterator::PRE_POST_ORDER);
    for (ZRNode* node = walk.getCurrentNode(); node; node = walk.nextNode()) {
      if (node->getNodeType() != ZRNode::ELEMENT_NODE) {
        writeOther(*node);
      } else if (walk.atPostVisit()) {
        out_.endTag(node->getNamespaceUri(), node->getLocalName());
      } else if (node->isText() && node->getLocalName() == NAME_HASH_TEXT) {
        out_.text(node->getText());
        walk.setAtPostVisit(true);
      } else {
        writeStartTag(*node);
        if (startTagOnly) return;
      }
    }
  }

  void writeOther(const ZRNode& node) {
    switch (node.getNodeType()) {
      case ZRNode::TEXT_NODE: writeText(node); break;
      case ZRNode::PROCESSING_INSTRUCTION_NODE: out_.processingInstruction(node.getText()); break;
      case ZRNode::DOCUMENT_NODE:
      case ZRNode::DOCUMENT_FRAGMENT_NODE: break;
      default: throwCommonError(ERR_UNSUPPORTED_NODE_TYPE, FN_DOCUMENT_DO_SAVE);
    }
  }

  void writeText(const ZRNode& node) {
    if (const CompactText* text = plainText(node))
      own_->text(*text);
    else
      out_.text(node.getText());
  }

  void writeStartTag(ZRNode& element) {
    out_.startTag(element.getNamespaceUri(), element.getPrefix(), element.getLocalName());
    if (!isLibraryElement(element)) {
      // The host may write to the serializer or its stream from here.
      sendHeldBack();
      element.finishAttributes();
      holdBack();
    }
    forEachAttribute(element, [this](const ZRNode& attribute) {
      if (!isXmlName(attribute.getLocalName())) return;
      if (const CompactText* text = plainText(attribute))
        own_->attribute(attribute.getNamespaceUri(), attribute.getPrefix(),
                        attribute.getLocalName(), *text);
      else
        writeTypedAttribute(attribute, attribute.getNodeValue());
    });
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

  void writeAttribute(const ZRNode& attribute, ZRName name, const UnicodeString& text) {
    out_.attribute(attribute.getNamespaceUri(), attribute.getPrefix(), name, text);
  }

  const CompactText* plainText(const ZRNode& node) const {
    return own_ ? NodeInternals::plainText(node) : nullptr;
  }

  void holdBack() {
    if (own_) own_->holdBack();
  }

  void sendHeldBack() {
    if (own_) own_->sendHeldBack();
  }

  ZRXmlSerializer& out_;
  // The same, if it is the library's: that one takes texts as they are stored, and can gather the
  // output of many calls.
  ZRXmlSerializerImpl* own_;
  bool cssColors_;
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
  const ZRPtr<ZRXmlSerializer> out = getSerializer();
  TreeWriter(*out, root && root->getNamespaceUri() == NAME_NS_SVG).write(node, startTagOnly);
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
