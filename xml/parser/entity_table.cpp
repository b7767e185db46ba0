/*
 * Looks up entities by name and records their declarations. A lookup goes from the table's own
 * entries to the predefined five and then to the added sets; declare() uses the same lookup, so
 * whatever can be found already wins over a later declaration.
 */
#include "xml/parser/entity_table.h"

#include <algorithm>

namespace DAZodadeNS::markup {
namespace {

// A replacement text is read as markup, so two of them are character references.
constexpr std::pair<std::u16string_view, Replacement> kPredefined[] = {
    {u"amp", {u"&#38;", nullptr, u'&'}}, {u"lt", {u"&#60;", nullptr, u'<'}},
    {u"gt", {u">", nullptr, u'>'}},      {u"quot", {u"\"", nullptr, u'"'}},
    {u"apos", {u"'", nullptr, u'\''}},
};

const Replacement* findPredefined(std::u16string_view name) {
  for (const auto& [predefined, replacement] : kPredefined)
    if (name == predefined) return &replacement;
  return nullptr;
}

}  // namespace

std::optional<Replacement> EntityTable::find(EntityKind kind, std::u16string_view name) {
  Entities& entities = entitiesOf(kind);
  if (const auto entry = entities.find(name); entry != entities.end())
    return Replacement{entry->second.text, &entry->second};
  // The predefined entities and the sets hold general entities only.
  if (kind == EntityKind::PARAMETER) return std::nullopt;
  if (const Replacement* predefined = findPredefined(name)) return *predefined;
  // If two sets have the name, the one added first counts.
  for (const EntitySet set : sets_)
    if (const auto text = findBuiltinEntity(set, name)) return Replacement{*text};
  return std::nullopt;
}

// Only these three fields are copied; the others start afresh in this table.
void EntityTable::declare(EntityKind kind, std::u16string_view name, const Entity& entity) {
  if (!find(kind, name))
    entitiesOf(kind).emplace(
        name, Entity{.text = entity.text, .isExternal = entity.isExternal, .base = entity.base});
}

// Entries already here are kept, and the sets of `other` are not taken over.
void EntityTable::merge(const EntityTable& other) {
  for (const auto& [name, entity] : other.general_) declare(EntityKind::GENERAL, name, entity);
  for (const auto& [name, entity] : other.parameter_) declare(EntityKind::PARAMETER, name, entity);
}

bool EntityTable::addSet(EntitySet set) {
  const bool isNew = std::find(sets_.begin(), sets_.end(), set) == sets_.end();
  if (isNew) sets_.push_back(set);
  return isNew;
}

void EntityTable::removeSet(EntitySet set) {
  std::erase(sets_, set);
}

// Unlike declare(), this replaces an existing entry, and a definition of "amp" hides the
// predefined one.
void EntityTable::define(std::u16string_view name, std::u16string_view text) {
  Entity& entity = general_[std::u16string(name)];
  entity.text = text;
  entity.isExternal = false;
}

void EntityTable::reset() {
  const auto isOwn = [](const auto& entry) { return !findPredefined(entry.first); };
  const auto isExternal = [](const auto& entry) { return entry.second.isExternal; };
  std::erase_if(general_, isExternal);
  // Entries survive only if no set was added and each one left bears a predefined name: "amp"
  // alone stays, but "amp" beside an internal "foo" goes with it. External entries are erased
  // first, so they do not count here, and sets_ must not be cleared before this test.
  if (!sets_.empty() || std::any_of(general_.begin(), general_.end(), isOwn)) general_.clear();
  parameter_.clear();
  sets_.clear();
}

}  // namespace DAZodadeNS::markup
