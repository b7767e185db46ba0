#pragma once

#include <cstdint>

#include "dazodade/xml/element.h"

namespace DAZodadeNS {

/// The operations on the ring of an element's attributes, for the element and its AttrNodeMap
/// alike. It is only a view, so that an element needs no map until a host asks for one.
class AttributeList {
public:
  explicit AttributeList(const ZRElement& owner) : owner_(const_cast<ZRElement&>(owner)) {}

  ZRNode* first() const { return last() ? last()->nextSibling_ : nullptr; }
  ZRNode* last() const { return owner_.lastAttribute_; }
  ZRNode* after(const ZRNode& attribute) const {
    return &attribute == last() ? nullptr : attribute.nextSibling_;
  }
  ZRNode* before(const ZRNode* attribute) const;

  template <class Test>
  ZRNode* find(const Test& test) const {
    ZRNode* attribute = first();
    while (attribute && !test(*attribute)) attribute = after(*attribute);
    return attribute;
  }
  ZRNode* findByName(ZRName qualifiedName) const;
  ZRNode* findByNameNS(ZRName namespaceUri, ZRName localName) const;

  /// `attribute` is new and has no owner.
  ZRAttr& append(ZRPtr<ZRAttr> attribute);
  /// Each checks `attribute`, puts it in the place of its namesake, and returns that.
  ZRPtr<ZRNode> set(ZRNode* attribute);
  ZRPtr<ZRNode> setNS(ZRNode* attribute);
  /// Null if `attribute` is not in the list.
  ZRPtr<ZRNode> remove(ZRNode* attribute);

  AttrNodeMap& map() const;
  /// For the end of the element.
  void dissolve();

private:
  bool contains(const ZRNode* attribute) const;
  template <class FindNamesake>
  ZRPtr<ZRNode> replaceNamesake(ZRNode* attribute, int function, const FindNamesake& findNamesake);
  void insertAfter(ZRNode* previous, ZRPtr<ZRNode> attribute);
  void bequeath();

  std::unordered_set<uint64_t>* names() const;
  void indexNames() const;
  static uint64_t indexKey(const ZRNode& attribute);

  ZRElement& owner_;
};

}  // namespace DAZodadeNS
