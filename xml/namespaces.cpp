// A look-up asks the frames from the innermost outwards, and nearly always one of the first few
// answers. Only when they do not are the outer frames entered into an index, each of them once.

#include "dazodade/xml/namespaces.h"

#include <iterator>
#include <tuple>

namespace DAZodadeNS {
namespace {

constexpr int kFramesAskedDirectly = 16;

}  // namespace

ZRName ZRNamespaceMap::getNamespace(ZRName prefix) const {
  const auto entry = entries_.find(prefix);
  return entry == entries_.end() ? ZRName() : entry->second;
}

ZRName ZRNamespaceMap::getPrefixOf(ZRName ns) const {
  const auto entry = prefixes_.lower_bound({ns, EMPTY_NAME});
  return entry != prefixes_.end() && ns == entry->first ? entry->second : EMPTY_NAME;
}

void ZRNamespaceMap::setNamespace(ZRName prefix, ZRName ns) {
  if (manager_) {
    manager_->frameChanges(depth_);
    if (prefix.isEmpty() && !hasPrefix(prefix)) ++manager_->defaultDeclarations_;
  }
  ZRName& bound = entries_[prefix];
  cursor_ = entries_.begin();
  cursorIndex_ = 0;
  if (!prefix.isEmpty()) {
    prefixes_.erase({bound, prefix});
    prefixes_.emplace(ns, prefix);
  }
  bound = ns;
}

std::pair<ZRName, ZRName> ZRNamespaceMap::entryAt(int i) const {
  if (i < 0 || i >= getCount()) return {};
  std::advance(cursor_, i - cursorIndex_);
  cursorIndex_ = i;
  return *cursor_;
}

struct ZRNamespaceManager::Question {
  enum Kind { NAMESPACE_OF, PREFIX_OF, DEFAULT_NAMESPACE, IS_OPEN };

  auto key() const { return std::tuple(kind, ZRNameEnum(name), ZRNameEnum(localName)); }
  bool operator<(const Question& other) const { return key() < other.key(); }

  Kind kind;
  ZRName name{};
  ZRName localName{};
};

inline ZRNamespaceManager::Answer ZRNamespaceManager::Frame::answer(
    const Question& question) const {
  const ZRName name = question.name;
  switch (question.kind) {
    case Question::NAMESPACE_OF:
      if (elementPrefix == name && !elementNamespace.isEmpty()) return elementNamespace;
      [[fallthrough]];
    case Question::DEFAULT_NAMESPACE:
      if (!map) break;
      // Only the default namespace can be undeclared.
      if (const ZRName ns = map->getNamespace(name); !ns.isEmpty()) return ns;
      if (name.isEmpty() && map->hasPrefix(name)) return ZRName();
      break;
    case Question::PREFIX_OF:
      if (elementNamespace == name && !elementPrefix.isEmpty()) return elementPrefix;
      if (!map) break;
      if (const ZRName prefix = map->getPrefixOf(name); !prefix.isEmpty()) return prefix;
      break;
    case Question::IS_OPEN:
      if (elementPrefix == name && elementLocalName == question.localName) return elementLocalName;
      break;
  }
  return std::nullopt;
}

// What the outermost frames answer to every question, with a log by which to forget them again.
class ZRNamespaceManager::Index {
public:
  int frameCount() const { return static_cast<int>(frameStarts_.size()); }

  void add(const Frame& frame) {
    frameStarts_.push_back(log_.size());
    record(frame, {Question::NAMESPACE_OF, frame.elementPrefix});
    record(frame, {Question::PREFIX_OF, frame.elementNamespace});
    record(frame, {Question::IS_OPEN, frame.elementPrefix, frame.elementLocalName});
    if (!frame.map) return;
    record(frame, {Question::DEFAULT_NAMESPACE});
    for (const auto& [prefix, ns] : *frame.map) {
      record(frame, {Question::NAMESPACE_OF, prefix});
      record(frame, {Question::PREFIX_OF, ns});
    }
  }

  void forgetFrom(int depth) {
    if (depth >= frameCount()) return;
    for (; log_.size() > frameStarts_[depth]; log_.pop_back())
      *log_.back().answer = log_.back().previous;
    frameStarts_.resize(depth);
  }

  Answer answer(const Question& question) const {
    const auto entry = answers_.find(question);
    return entry == answers_.end() ? std::nullopt : entry->second;
  }

private:
  struct Change {
    Answer* answer;
    Answer previous;
  };

  void record(const Frame& frame, const Question& question) {
    const Answer given = frame.answer(question);
    if (!given) return;
    Answer& known = answers_[question];
    if (known == given) return;
    log_.push_back({&known, known});
    known = given;
  }

  // Not hashed: a document could choose names that collide.
  std::map<Question, Answer> answers_;
  std::vector<Change> log_;
  std::vector<size_t> frameStarts_;
};

inline ZRNamespaceManager::Answer ZRNamespaceManager::ask(const Question& question) const {
  const int indexed = index_ ? index_->frameCount() : 0;
  int depth = getDepth();
  for (int asked = 0; depth >= indexed && asked < kFramesAskedDirectly; ++asked)
    if (const Answer answer = frames_[depth--].answer(question)) return answer;
  return depth < 0 ? std::nullopt : indexUpTo(depth).answer(question);
}

const ZRNamespaceManager::Index& ZRNamespaceManager::indexUpTo(int depth) const {
  if (!index_) index_ = std::make_unique<Index>();
  while (index_->frameCount() <= depth) index_->add(frames_[index_->frameCount()]);
  return *index_;
}

void ZRNamespaceManager::forgetIndexFrom(int depth) {
  index_->forgetFrom(depth);
}

ZRNamespaceManager::ZRNamespaceManager() {
  frames_.reserve(kFramesAskedDirectly);
  pushScope();
  declarePrefix(NAME_XML, NAME_NS_XML);
  declarePrefix(NAME_XMLNS, NAME_NS_XMLNS);
}

ZRNamespaceManager::~ZRNamespaceManager() {
  for (const Frame& frame : frames_)
    if (frame.map) frame.map->manager_ = nullptr;
}

void ZRNamespaceManager::letGoOf(ZRNamespaceMap& map) {
  map.manager_ = nullptr;
  if (map.hasPrefix(EMPTY_NAME)) --defaultDeclarations_;
}

ZRName ZRNamespaceManager::getScopePrefix(int i) const {
  const ZRNamespaceMap* map = frames_.back().map;
  return map ? map->getPrefixAt(i) : ZRName();
}

ZRName ZRNamespaceManager::getScopeNamespace(int i) const {
  const ZRNamespaceMap* map = frames_.back().map;
  return map ? map->getNamespaceAt(i) : ZRName();
}

void ZRNamespaceManager::declarePrefix(ZRName prefix, ZRName ns) {
  if (lookupNamespaceUri(prefix) == ns) return;
  ZRPtr<ZRNamespaceMap>& map = frames_.back().map;
  if (!map) {
    map = new ZRNamespaceMap;
    map->manager_ = this;
    map->depth_ = getDepth();
  }
  map->setNamespace(prefix, ns);
}

ZRName ZRNamespaceManager::lookupNamespaceUri(ZRName prefix) const {
  return ask({Question::NAMESPACE_OF, prefix}).value_or(EMPTY_NAME);
}

ZRName ZRNamespaceManager::lookupPrefix(ZRName ns) const {
  return ask({Question::PREFIX_OF, ns}).value_or(EMPTY_NAME);
}

ZRName ZRNamespaceManager::getDefaultNamespace() const {
  if (defaultDeclarations_ == 0) return {};
  return ask({Question::DEFAULT_NAMESPACE}).value_or(EMPTY_NAME);
}

bool ZRNamespaceManager::isElementOpen(ZRName prefix, ZRName localName) const {
  return ask({Question::IS_OPEN, prefix, localName}).has_value();
}

}  // namespace DAZodadeNS
