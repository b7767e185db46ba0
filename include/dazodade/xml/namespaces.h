// Which namespace a prefix stands for at the current point of a document. The empty name is both
// the prefix of the default namespace and the namespace of names that have none.

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/name_table.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/ptr.h"

namespace DAZodadeNS {

class ZRNamespaceManager;

/// The declarations of one element, ordered by the number of the prefix, so that the default
/// namespace comes first. What is not found is the empty name. It serves one thread at a time.
class ZR_API ZRNamespaceMap : public ZRRCObject {
  using Entries = std::map<ZRName, ZRName, std::less<ZRNameEnum>>;

public:
  ZR_DECLARE_TYPE(ZRNamespaceMap, ZRRCObject, 0xe8f3cb34)

  /// Walks the (prefix, namespace) pairs of a map, which must outlive it.
  class Iterator {
  public:
    explicit Iterator(const ZRNamespaceMap& map) : position_(map.begin()), end_(map.end()) {}

    bool hasNext() const { return position_ != end_; }
    std::pair<ZRName, ZRName> next() { return *position_++; }

  private:
    Entries::const_iterator position_;
    Entries::const_iterator end_;
  };

  ZRNamespaceMap() = default;

  int getCount() const { return static_cast<int>(entries_.size()); }
  ZRName getPrefixAt(int i) const { return entryAt(i).first; }
  ZRName getNamespaceAt(int i) const { return entryAt(i).second; }
  Entries::const_iterator begin() const { return entries_.begin(); }
  Entries::const_iterator end() const { return entries_.end(); }

  ZRName getNamespace(ZRName prefix) const;
  ZRName getDefaultNamespace() const { return getNamespace(EMPTY_NAME); }
  /// True also for a prefix that is declared with the empty namespace.
  bool hasPrefix(ZRName prefix) const { return entries_.contains(prefix); }
  /// The first prefix of `ns` that is not empty.
  ZRName getPrefixOf(ZRName ns) const;

  void setNamespace(ZRName prefix, ZRName ns);

private:
  friend class ZRNamespaceManager;

  std::pair<ZRName, ZRName> entryAt(int i) const;

  Entries entries_;
  // (namespace, prefix) of the entries that have a prefix.
  std::set<std::pair<ZRNameEnum, ZRNameEnum>> prefixes_;
  // Where entryAt() last stood, so that a walk by index takes linear time.
  mutable Entries::const_iterator cursor_;
  mutable int cursorIndex_ = 0;
  // The scope that holds this map, if one does: its manager must hear of changes.
  ZRNamespaceManager* manager_ = nullptr;
  int depth_ = 0;
};

/// A stack of scopes: one for the document, which binds "xml" and "xmlns" and is never removed, and
/// one for each open element. An element's own prefix and namespace count as a binding.
///
/// Look-ups do not slow down as the stack grows deep. What is not found is the empty name.
/// A manager serves one thread at a time, and keeps the run-time names alive.
class ZR_API ZRNamespaceManager : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRNamespaceManager, ZRRCObject, 0xfd1182ad)

  ZRNamespaceManager();
  ~ZRNamespaceManager() override;

  void pushScope() { frames_.emplace_back(); }
  /// False when only the document's scope is left.
  bool popScope() {
    if (getDepth() == 0) return false;
    frameChanges(getDepth());
    if (frames_.back().map) letGoOf(*frames_.back().map);
    frames_.pop_back();
    return true;
  }
  /// The number of open elements.
  int getDepth() const { return static_cast<int>(frames_.size()) - 1; }

  /// The declarations of the scope at `depth`; null if there is no such scope or it has none.
  ZRNamespaceMap* getScopeMap(int depth) const {
    return depth >= 0 && depth <= getDepth() ? frames_[depth].map.get() : nullptr;
  }
  /// The i-th declaration of the innermost scope.
  ZRName getScopePrefix(int i) const;
  ZRName getScopeNamespace(int i) const;

  /// The element that opened the innermost scope.
  void setScopeElement(ZRName prefix, ZRName localName, ZRName ns) {
    frameChanges(getDepth());
    frames_.back().elementPrefix = prefix;
    frames_.back().elementLocalName = localName;
    frames_.back().elementNamespace = ns;
  }
  ZRName getElementPrefix() const { return frames_.back().elementPrefix; }
  ZRName getElementLocalName() const { return frames_.back().elementLocalName; }
  ZRName getElementNamespace() const { return frames_.back().elementNamespace; }

  /// Records the binding in the innermost scope, unless it is in effect already. Two empty names
  /// undeclare the default namespace.
  void declarePrefix(ZRName prefix, ZRName ns);

  ZRName lookupNamespaceUri(ZRName prefix) const;
  /// The innermost prefix that was bound to `ns`, even if it has been bound anew further in. The
  /// default namespace does not count.
  ZRName lookupPrefix(ZRName ns) const;
  /// As declared: the elements' own bindings are not consulted.
  ZRName getDefaultNamespace() const;
  /// Whether an open scope declares or undeclares the default namespace.
  bool hasDefaultDeclarations() const { return defaultDeclarations_ != 0; }
  bool isElementOpen(ZRName prefix, ZRName localName) const;

private:
  friend class ZRNamespaceMap;

  struct Question;
  class Index;
  using Answer = std::optional<ZRName>;

  struct Frame {
    Answer answer(const Question& question) const;

    ZRPtr<ZRNamespaceMap> map;
    ZRName elementPrefix;
    ZRName elementLocalName;
    ZRName elementNamespace;
  };

  Answer ask(const Question& question) const;
  const Index& indexUpTo(int depth) const;
  // The index must forget what the frames from `depth` on told it.
  void frameChanges(int depth) {
    if (index_) forgetIndexFrom(depth);
  }
  void forgetIndexFrom(int depth);
  void letGoOf(ZRNamespaceMap& map);

  ZRSharedNameTableRef nameTable_;
  std::vector<Frame> frames_;
  mutable std::unique_ptr<Index> index_;
  // The frames whose maps declare or undeclare the default namespace: while there are none, as in
  // most documents, the question needs no walk.
  int defaultDeclarations_ = 0;
};

}  // namespace DAZodadeNS
