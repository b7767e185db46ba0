// Loading, cloning, saving, and loading what was saved: saving that again must give the same bytes.
// A document whose top holds more than one element, or text, is saved whole and cannot load again:
// its save must hold each of those children as it saves alone.

#include <vector>

#include "fuzz/markup.h"

namespace DAZodadeNS::fuzz {
namespace {

std::string saved(ZRDocument& document, const char16_t* encoding, ZRNode* node = nullptr) {
  std::ostringstream out;
  document.save(out, node, encoding);
  return out.str();
}

std::string afterDeclaration(const std::string& saved) {
  return saved.substr(saved.find("?>") + 2);
}

bool holdsOneElementAlone(const ZRDocument& document) {
  int elements = 0;
  for (const ZRNode* child = document.getFirstChild(); child; child = child->getNextSibling()) {
    if (child->getNodeType() == ZRNode::TEXT_NODE) return false;
    elements += child->isElementNode() ? 1 : 0;
  }
  return elements == 1;
}

ZRPtr<ZRDocument> loaded(const std::string& bytes, ZRXmlParser* parser, bool pull) {
  ZRPtr<ZRDocument> document = new ZRDocument;
  std::istringstream in(bytes);
  document->setParser(parser);
  document->setPullMode(pull);
  try {
    document->load(in);
    document->getChildNodeCount();
  } catch (const ZRError&) {
    // What was built until then must still be a sound tree.
  }
  document->abort();
  return document;
}

bool isDroppedBySaving(char16_t c) {
  return c < u' ' && c != u'\t' && c != u'\n' && c != u'\r';
}

bool holdsDropped(const UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); ++i)
    if (isDroppedBySaving(text[i])) return true;
  return false;
}

// Saving drops the control characters that XML 1.0 cannot hold, and an element whose text was
// nothing else is then written as "<e></e>", which loads as an empty element and saves as "<e/>".
// That is a rule, not a fault; so they leave the tree's texts before its first save, wherever they
// came from (the bytes, a reference, a decoder), and whatever else changes in a second round is
// found. Returns false if a namespace or an attribute value holds one: a namespace that loses a
// character is another namespace, so such a save need only load again.
bool dropWhatSavingDrops(ZRNode& root) {
  bool isFaithful = true;
  std::vector<ZRNode*> texts;
  std::vector<ZRNode*> pending = {&root};
  while (!pending.empty()) {
    ZRNode* node = pending.back();
    pending.pop_back();
    if (node->getNodeType() == ZRNode::TEXT_NODE) texts.push_back(node);
    isFaithful = isFaithful && !holdsDropped(node->getNamespaceUri().toString());
    if (const ZRNamedNodeMap* attributes = node->getAttributes())
      for (int i = 0; i < attributes->getLength(); ++i)
        isFaithful = isFaithful && !holdsDropped(attributes->item(i)->getText()) &&
                     !holdsDropped(attributes->item(i)->getNamespaceUri().toString());
    for (ZRNode* child = node->getFirstChildFast(); child; child = child->getNextSiblingFast())
      pending.push_back(child);
  }
  for (ZRNode* text : texts) {
    const UnicodeString written = text->getText();
    UnicodeString kept;
    for (int32_t i = 0; i < written.length(); ++i)
      if (!isDroppedBySaving(written[i])) kept.append(written[i]);
    // White space left at the top of a document is saved, and a parser reads it as nothing there.
    ZRNode* parent = text->getParentNode();
    const bool isAtTop = parent->getNodeType() == ZRNode::DOCUMENT_NODE;
    if (kept.isEmpty() || (isAtTop && ZRChar::isWhitespace(kept)))
      parent->removeChild(text);
    else if (kept.length() != written.length())
      text->setText(kept);
  }
  return isFaithful;
}

// What a document saves loads again without an error and saves as the same bytes.
void requireStableSave(const std::string& first, const char16_t* encoding, bool isFaithful) {
  const ZRPtr<ZRDocument> reloaded = new ZRDocument;
  reloaded->setParser(makeParser(false, false));
  std::istringstream in(first);
  try {
    reloaded->load(in);
  } catch (const ZRError& error) {
    std::fprintf(stderr, "%s\n", ZRUtfStr(error.getMessage()).c_str());
    require(false, "what a document saves loads again");
  }
  require(!isFaithful || saved(*reloaded, encoding) == first,
          "a saved document, loaded and saved again, is the same");
}

void requireEveryChildSaved(ZRDocument& document, const std::string& first,
                            const char16_t* encoding) {
  std::string children;
  for (ZRNode* child = document.getFirstChild(); child; child = child->getNextSibling())
    children += afterDeclaration(saved(document, encoding, child));
  require(afterDeclaration(first) == children, "a document saves every child at its top");
}

}  // namespace

void run(std::string_view input) {
  Switches switches(input);
  const bool html = switches.take();
  const bool withCallback = switches.take();
  const bool pull = switches.take();
  const char16_t* encoding = switches.take() ? u"US-ASCII" : u"UTF-8";

  const auto document =
      loaded(std::string(takeDocument(input)), makeParser(html, withCallback), pull);
  std::string first;
  bool isFaithful = true;
  try {
    if (const ZRElement* root = document->getDocumentElement())
      root->cloneNode(true)->getInnerText();
    isFaithful = dropWhatSavingDrops(*document);
    first = saved(*document, encoding);
  } catch (const ZRError&) {
    return;  // A tree made from a broken document may be one that cannot be saved.
  }
  if (holdsOneElementAlone(*document))
    requireStableSave(first, encoding, isFaithful);
  else
    requireEveryChildSaved(*document, first, encoding);
}

}  // namespace DAZodadeNS::fuzz
