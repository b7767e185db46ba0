/*
 * Keeps an element's attributes in a ring linked forwards, in which the element points to the last
 * and the last points to the first. The ring holds one reference to each attribute, taken over in
 * insertAfter() and handed on in remove() or dropped in dissolve(). Setting an attribute puts it
 * where its namesake was. Long lists get an index of names, kept in the AttrNodeMap, that can rule
 * a name out but never finds a node.
 */
#include "xml/dom/attribute_list.h"

#include <utility>

#include "dazodade/foundation/error.h"

#include "foundation/text.h"
#include "xml/dom/node_internals.h"

namespace DAZodadeNS {
namespace {

// Setting an attribute first searches for it. From this length on an index tells that a name is
// new, or a tag with very many attributes would take quadratic time.
constexpr int kIndexedLength = 32;

// In the index, the namespace of an attribute whose prefix is looked up each time.
constexpr auto kAnyNamespace = ZRNameEnum(-1);

uint64_t keyOf(ZRNameEnum namespaceUri, ZRNameEnum localName) {
  // The namespace fills the upper half and the local name the lower: 2 and 5 give 0x200000005. The
  // casts to 32 bits keep the -1 of kAnyNamespace from spreading into other bits.
  return uint64_t{static_cast<uint32_t>(namespaceUri)} << 32 | static_cast<uint32_t>(localName);
}

/// As getNodeName() == name, but spares the library's own attributes the interning of theirs.
bool hasNodeName(const ZRNode& attribute, ZRName name) {
  if (!isExactly<AttrNS>(attribute) || attribute.getPrefix().isEmpty())
    return attribute.getNodeName() == name;
  const std::u16string_view wanted = toView(name.toString());
  const std::u16string_view prefix = toView(attribute.getPrefix().toString());
  const std::u16string_view local = toView(attribute.getLocalName().toString());
  // The lengths are compared first, which keeps the index of the colon in range. For "xml:lang"
  // that is 3 + 1 + 4 = 8 units, with the colon at 3.
  return wanted.size() == prefix.size() + 1 + local.size() && wanted[prefix.size()] == u':' &&
         wanted.starts_with(prefix) && wanted.ends_with(local);
}

}  // namespace

ZRNode* AttributeList::before(const ZRNode* attribute) const {
  if (!attribute) return nullptr;
  // The ring has no backward links, so this walks from the start. The first attribute follows no
  // other and yields null.
  return find([&](const ZRNode& candidate) { return after(candidate) == attribute; });
}

ZRNode* AttributeList::findByName(ZRName qualifiedName) const {
  return find([=](const ZRNode& attribute) { return hasNodeName(attribute, qualifiedName); });
}

ZRNode* AttributeList::findByNameNS(ZRName namespaceUri, ZRName localName) const {
  const auto* index = names();
  // Only a miss on both keys is conclusive. A hit still needs the search, because a looked-up
  // namespace may turn out different and because remove() leaves its key behind.
  if (index && !index->contains(keyOf(namespaceUri, localName)) &&
      !index->contains(keyOf(kAnyNamespace, localName)))
    return nullptr;
  int searched = 0;
  ZRNode* found = find([&](const ZRNode& attribute) {
    ++searched;
    return attribute.getLocalName() == localName && attribute.getNamespaceUri() == namespaceUri;
  });
  // Built once a search has tested 32 attributes, whether or not it found one, so short lists
  // never pay for it.
  if (searched >= kIndexedLength && !index) indexNames();
  return found;
}

// Does not look for a namesake; the caller must know that the name is new.
ZRAttr& AttributeList::append(ZRPtr<ZRAttr> attribute) {
  ZRAttr* added = attribute;
  if (!added) throwCommonError(ERR_NULL_ARGUMENT, FN_ATTR_MAP_SET_NAMED_ITEM);
  insertAfter(last(), std::move(attribute));
  return *added;
}

template <class FindNamesake>
ZRPtr<ZRNode> AttributeList::replaceNamesake(ZRNode* attribute, int function,
                                             const FindNamesake& findNamesake) {
  if (!attribute) throwCommonError(ERR_NULL_ARGUMENT, function);
  if (attribute->ownerDocument_ != owner_.ownerDocument_)
    throwCommonError(ERR_WRONG_DOCUMENT, function);
  if (attribute->getNodeType() != ZRNode::ATTRIBUTE_NODE)
    throwCommonError(ERR_NOT_AN_ATTRIBUTE, function);
  // Already in place, so it is returned as its own namesake and nothing moves.
  if (attribute->parent_ == &owner_) return attribute;
  if (attribute->parent_) throwCommonError(ERR_ATTRIBUTE_IN_USE, function);

  // Its namespace may depend on its owner.
  attribute->parent_ = &owner_;
  // The attribute has its parent but is not in the ring yet, so the search cannot find the
  // attribute itself.
  ZRNode* namesake = findNamesake();
  // Inserting behind the namesake before removing it keeps the position: a, b, c becomes a, b, B,
  // c and then a, B, c. Without a namesake the new one goes last, and remove() returns null.
  insertAfter(namesake ? namesake : last(), attribute);
  return remove(namesake);
}

ZRPtr<ZRNode> AttributeList::set(ZRNode* attribute) {
  return replaceNamesake(attribute, FN_ATTR_MAP_SET_NAMED_ITEM,
                         [&] { return findByName(attribute->getNodeName()); });
}

ZRPtr<ZRNode> AttributeList::setNS(ZRNode* attribute) {
  return replaceNamesake(attribute, FN_ATTR_MAP_SET_NAMED_ITEM_NS, [&] {
    return findByNameNS(attribute->getNamespaceUri(), attribute->getLocalName());
  });
}

ZRPtr<ZRNode> AttributeList::remove(ZRNode* attribute) {
  if (!contains(attribute)) return {};
  // The first attribute has no predecessor in the list, but the last one links to it. A sole
  // attribute is linked to itself here, and the next step then sets lastAttribute_ to null.
  ZRNode* previous = before(attribute);
  (previous ? previous : last())->nextSibling_ = attribute->nextSibling_;
  if (attribute == last()) owner_.lastAttribute_ = previous;
  attribute->clearLinks();
  // The ring's reference passes to the caller, so the count does not change.
  return ZRPtr<ZRNode>::adopt(attribute);
}

AttrNodeMap& AttributeList::map() const {
  if (!owner_.attributes_) {
    NodeInternals::noteOwnStorage(owner_);
    owner_.attributes_ = new AttrNodeMap(&owner_);
  }
  return *owner_.attributes_;
}

void AttributeList::dissolve() {
  // A count above one means that someone besides the element holds the map. The attributes then
  // move to an heir, and the ring here is empty.
  if (owner_.attributes_ && owner_.attributes_->getRefCount() > 1) bequeath();
  if (!last()) return;
  // Detaches the ring from the element and cuts it behind the last attribute: a, b, c and back to
  // a becomes a chain that ends at c, which stops the loop.
  ZRNode* next =
      std::exchange(std::exchange(owner_.lastAttribute_, nullptr)->nextSibling_, nullptr);
  while (ZRNode* attribute = next) {
    next = attribute->nextSibling_;
    attribute->clearLinks();
    // An attribute that is still referenced elsewhere lives on without an owner.
    if (attribute->dropReference()) delete attribute;
  }
}

bool AttributeList::contains(const ZRNode* attribute) const {
  return attribute && attribute->parent_ == &owner_ && !attribute->isChild();
}

void AttributeList::insertAfter(ZRNode* previous, ZRPtr<ZRNode> attribute) {
  if (auto* index = names()) index->insert(indexKey(*attribute));
  ZRNode* node = attribute.detach();
  NodeInternals::noteLink(owner_, *node);
  node->parent_ = &owner_;
  // The first node of an empty list links to itself, which makes a ring of one.
  node->nextSibling_ = previous ? std::exchange(previous->nextSibling_, node) : node;
  // Also true when the list was empty, as both are then null.
  if (previous == last()) owner_.lastAttribute_ = node;
}

// Gives the map and its attributes to a nameless element, so that the map still works after its
// owner has gone. The parents are changed while the ring still belongs to the old owner, because
// after() compares with that owner's last attribute.
void AttributeList::bequeath() {
  ZRElement* heir = new Element(owner_.ownerDocument_, EMPTY_NAME, EMPTY_NAME);
  for (ZRNode* attribute = first(); attribute; attribute = after(*attribute))
    attribute->parent_ = heir;
  heir->lastAttribute_ = std::exchange(owner_.lastAttribute_, nullptr);
  map().owner_ = heir;
  map().heir_ = heir;
}

std::unordered_set<uint64_t>* AttributeList::names() const {
  return owner_.attributes_ ? owner_.attributes_->names_.get() : nullptr;
}

void AttributeList::indexNames() const {
  auto index = std::make_unique<std::unordered_set<uint64_t>>();
  for (const ZRNode* attribute = first(); attribute; attribute = after(*attribute))
    index->insert(indexKey(*attribute));
  map().names_ = std::move(index);
}

uint64_t AttributeList::indexKey(const ZRNode& attribute) {
  const auto* qualified = narrow<AttrNS>(&attribute);
  // Filed apart because its namespace depends on where it stands, and a key made from today's
  // answer could later rule out a name that is present.
  if (qualified && qualified->namespaceUri_.isEmpty())
    return keyOf(kAnyNamespace, attribute.getLocalName());
  return keyOf(attribute.getNamespaceUri(), attribute.getLocalName());
}

}  // namespace DAZodadeNS
