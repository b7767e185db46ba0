// The ways to start and to drive a load.

#include <utility>

#include "dazodade/xml/document.h"
#include "dazodade/xml/xml_util.h"

#include "foundation/scope_exit.h"
#include "io/streams/str_stream.h"
#include "xml/dom/node_pool.h"
#include "xml/dom/tree_builder.h"

namespace DAZodadeNS {

ZRXmlParser* ZRDocument::getParser() {
  if (!parser_) parser_ = ZRXmlUtil::createXmlParser();
  return parser_;
}

void ZRDocument::setParser(ZRXmlParser* parser) {
  parser_ = parser;
  documentUri_.remove();
}

void ZRDocument::load(ZRUri& uri, ZRNode* parent) {
  endUnfinishedLoad();
  // A parser gives back in `uri` the address that it reads from, which a redirection may change.
  getParser()->setInput(uri, ZREmptyString::EMPTY_VALUE, baseUri_);
  if (isSelf(parent)) documentUri_ = uri.toString();
  doLoad(parent, pullMode_);
}

void ZRDocument::load(const UnicodeString& uri, ZRNode* parent) {
  ZRUri address(uri);
  load(address, parent);
}

void ZRDocument::load(std::istream& stream, ZRNode* parent) {
  endUnfinishedLoad();
  if (isSelf(parent)) documentUri_.remove();
  getParser()->setInput(stream, ZREmptyString::EMPTY_VALUE, baseUri_);
  doLoad(parent, pullMode_);
}

void ZRDocument::load() {
  endUnfinishedLoad();
  doLoad(nullptr, pullMode_);
}

void ZRDocument::loadXml(const UnicodeString& text, ZRNode* parent) {
  endUnfinishedLoad();
  if (isSelf(parent)) documentUri_.remove();
  ZRStrStream stream(text);
  const ZRPtr<ZRXmlParser> parser = getParser();
  const ScopeExit releaseStream([&] {
    if (parser->getEventType() != ZRXmlParser::END_DOCUMENT) parser->closeStream();
  });
  parser->setInput(stream, u"UTF-16", baseUri_);
  doLoad(parent, false);
}

// Before the parser takes another input, even one that cannot be opened: a pull load that is
// waiting to read more of the last one then ends where it is. One that is stepping has called a
// hook that loads through a parser of its own, and goes on afterwards.
void ZRDocument::endUnfinishedLoad() {
  const ZRMutex guard(lock_);
  if (treeBuilder_ && !treeBuilder_->isStepping()) std::exchange(treeBuilder_, nullptr)->end();
}

void ZRDocument::doLoad(ZRNode* parent, bool pull) {
  const ZRMutex guard(lock_);
  ZRNode& root = parent ? *parent : *this;
  const auto loader = std::make_shared<TreeBuilder>(*this, root);

  // A hook may include another input, through a parser of its own. The load that called it then
  // goes on.
  auto interrupted = std::exchange(treeBuilder_, loader);
  if (interrupted && !interrupted->isStepping()) interrupted.reset();
  const ScopeExit resume([&] {
    if (interrupted) treeBuilder_ = std::move(interrupted);
  });

  // A load of the whole tree makes its nodes in storage of their own, which goes when they all
  // have.
  const bool opensPool = !pull && !pool_;
  if (opensPool) pool_.reset(NodePool::open());
  const ScopeExit closePool([&] {
    if (opensPool) pool_.reset();
  });
  root.setFlag(FLAG_LOADING, true);
  root.removeAllChildNodes();
  if (pull && !interrupted) return;
  while (loader->step()) {
  }
}

ZRNode* ZRDocument::loadNextNode() {
  const ZRMutex guard(lock_);
  const std::shared_ptr<TreeBuilder> loader = treeBuilder_;
  if (!loader) return nullptr;
  loader->forgetDiscardedElements();
  return loader->step();
}

ZRNode* ZRDocument::getLastLoadingNode() const {
  return treeBuilder_ ? treeBuilder_->lastNode() : nullptr;
}

void ZRDocument::abort() {
  if (const auto loader = std::exchange(treeBuilder_, nullptr)) loader->halt();
}

}  // namespace DAZodadeNS
