#include "xml/dom/tree_builder.h"

#include <algorithm>

#include "dazodade/foundation/char.h"

#include "foundation/scope_exit.h"
#include "xml/dom/node_internals.h"
#include "xml/parser/parser_impl.h"

namespace DAZodadeNS {
namespace {

// How many of the innermost open elements are watched for being discarded. It keeps a step's time
// constant; an element further out is noticed when loading has climbed near it.
constexpr size_t kWatchedDepth = 32;

// The library's own parser lends its texts to the library's own nodes, which copy them: no copy is
// made on the way, and no call is virtual.
const ZRXmlParserImpl* lender(ZRXmlParser& parser, bool toLibraryNodes) {
  const bool isOwn = toLibraryNodes && parser.isA(ZRXmlParserImpl::getStaticTypeID());
  return isOwn ? static_cast<const ZRXmlParserImpl*>(&parser) : nullptr;
}

// The position and the attributes of the start tag.
void fill(ZRElement& element, ZRXmlParser& parser) {
  element.setSourceLineNumber(parser.getLineNumber());
  element.setSourceColumnNumber(parser.getColumnNumber());
  for (int i = 0, count = parser.getAttributeCount(); i < count; ++i)
    element.setAttributeEx(parser.getAttributeNamespace(i), parser.getAttributePrefix(i),
                           parser.getAttributeName(i), parser.getAttributeValue(i));
}

void fillFromOwnParser(ZRElement& element, const ZRXmlParserImpl& parser) {
  const auto [line, column] = parser.lendPosition();
  element.setSourceLineNumber(line);
  element.setSourceColumnNumber(column);
  for (int i = 0, count = parser.getAttributeCount(); i < count; ++i) {
    const auto [ns, prefix, localName, value] = parser.lendAttribute(i);
    NodeInternals::setLoadedAttribute(element, ns, prefix, localName, value);
  }
}

void markComplete(ZRNode* node) {
  if (!node) return;
  node->setFlag(ZRNode::FLAG_LOADING, false);
  node->setFlag(ZRNode::FLAG_LOAD_DONE, true);
}

void setLoadDone(ZRNode* node) {
  if (node) node->setLoadDone();
}

}  // namespace

TreeBuilder::TreeBuilder(ZRDocument& document, ZRNode& root)
    : document_(document), current_(hold(&root)), last_(current_) {}

ZRNode* TreeBuilder::step() {
  if (!isActive_ || isStepping_) return nullptr;
  isStepping_ = true;
  const ScopeExit done([this] { isStepping_ = false; });
  try {
    return readOn();
  } catch (...) {
    end();
    throw;
  }
}

ZRNode* TreeBuilder::readOn() {
  parser_ = document_.getParser();
  if (std::exchange(lastIsNew_, false)) continueFromLastNode();
  while (isActive_) {
    if (ZRNode* built = handle(nextEvent())) {
      last_ = hold(built);
      lastIsNew_ = true;
      return built;
    }
  }
  return nullptr;
}

void TreeBuilder::forgetDiscardedElements() {
  if (isStepping_) return;
  // From the outside in: the end of one element leaves the next without a parent.
  const size_t watched = std::min(outer_.size(), kWatchedDepth);
  for (size_t i = outer_.size() - watched; i < outer_.size(); ++i) forgetIfDiscarded(outer_[i]);
  forgetIfDiscarded(current_);
}

void TreeBuilder::forgetIfDiscarded(Held& held) const {
  if (!held.reference || held.node->getParentNodeFast()) return;
  const int ownReferences = held.node == last_.node ? 2 : 1;
  if (held.node->getRefCount() == ownReferences) held = {};
}

TreeBuilder::Held TreeBuilder::hold(ZRNode* node) const {
  const bool isCounted = node && node != &document_ && node->getRefCount() > 0;
  return {node, isCounted ? node : nullptr};
}

void TreeBuilder::moveTo(ZRNode* node) {
  if (node && node != current_.node) current_ = hold(node);
}

void TreeBuilder::continueFromLastNode() {
  if (!current_.node) return;
  // Text is never continued into: loading goes on wherever the host has put it.
  ZRNode* last = last_.node;
  moveTo(last->isText() && !last->isLoading() ? last->getParentNode() : last);
}

ZRXmlParser::EventType TreeBuilder::nextEvent() {
  ZRXmlParser::EventType event = parser_->next();
  for (; skipDepth_ != 0 && event != ZRXmlParser::END_DOCUMENT; event = parser_->next())
    if (event == ZRXmlParser::END_TAG && parser_->getDepth() == skipDepth_) skipDepth_ = 0;
  return event;
}

ZRNode* TreeBuilder::handle(ZRXmlParser::EventType event) {
  switch (event) {
    case ZRXmlParser::START_TAG: return openElement();
    case ZRXmlParser::TEXT: return addText();
    case ZRXmlParser::END_TAG: closeElement(); return nullptr;
    case ZRXmlParser::END_DOCUMENT:
      markComplete(current_.node);
      finish();
      return nullptr;
    default: throwCommonError(ERR_INVALID_OPERATION, FN_DOCUMENT_LOAD_NEXT_NODE);
  }
}

ZRNode* TreeBuilder::openElement() {
  ZRPtr<ZRElement> element = canHoldElement() ? createElement() : ZRPtr<ZRElement>();
  ZRNode* target = element ? current_.node->appendChildEx(element) : nullptr;
  if (target != element) target = narrow<ZRElement>(target);
  if (!target) {
    skipDepth_ = parser_->getDepth();
    return nullptr;
  }
  outer_.push_back(std::move(current_));
  current_ = target == element ? Held{target, std::move(element)} : hold(target);
  return target;
}

// Past an error that a callback has forgiven, the parser may report a tag without a name, which
// names nothing a host could look for: it is not built, nor its content. A second element at the
// top is, as text there is: saving leaves them out.
bool TreeBuilder::canHoldElement() const {
  return current_.node && !parser_->getName().isEmpty();
}

ZRPtr<ZRElement> TreeBuilder::createElement() {
  ZRXmlParser& parser = *parser_;
  ZRPtr<ZRElement> element =
      document_.createElementNS(parser.getNamespace(), parser.getPrefix(), parser.getName());
  if (!element) return element;
  element->setFlag(ZRNode::FLAG_LOADING, true);
  if (const ZRXmlParserImpl* own = lender(parser, isLibraryElement(*element)))
    fillFromOwnParser(*element, *own);
  else
    fill(*element, parser);
  return element;
}

// White space at the top of a document carries nothing, and the parser reports it as such, but for
// a reference that a callback let through there.
ZRNode* TreeBuilder::addText() {
  if (!current_.node) return nullptr;
  if (current_.node == &document_ && ZRChar::isEmptyOrWhitespace(parser_->getText()))
    return nullptr;
  const bool toLibraryNodes =
      isLibraryElement(*current_.node) && typeid(document_) == typeid(ZRDocument);
  if (const ZRXmlParserImpl* own = lender(*parser_, toLibraryNodes))
    return NodeInternals::appendLoadedText(*current_.node, own->lendText());
  return current_.node->appendChildText(parser_->getText());
}

void TreeBuilder::closeElement() {
  markComplete(current_.node);
  ZRNode* parent = current_.node ? current_.node->getParentNodeUncomplemental() : nullptr;
  if (outer_.empty()) {
    // The host had pulled the start tag itself.
    parent ? moveTo(parent) : finish();
    return;
  }
  const Held closed = std::exchange(current_, std::move(outer_.back()));
  outer_.pop_back();
  moveTo(parent);
}

// Past a parse error the parser's events no longer describe the input, and past a hook's error
// the content of an element that was not taken would land in its parent. A parser that has taken
// another input has none of ours left. So the tree stays as built, and none of it waits for more.
void TreeBuilder::end() {
  for (const Held& open : outer_) setLoadDone(open.node);
  setLoadDone(current_.node);
  setLoadDone(last_.node);
  finish();
}

void TreeBuilder::finish() {
  halt();
  last_ = {};
  current_ = {};
  outer_ = std::vector<Held>();
  parser_.reset();
}

}  // namespace DAZodadeNS
