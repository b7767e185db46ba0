#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "xml/parser/builtin_entities.h"

namespace DAZodadeNS::markup {

enum class EntityKind { GENERAL, PARAMETER };

struct Entity {
  /// The replacement text, or the system literal of an external entity.
  std::u16string text;
  bool isExternal = false;
  /// It is being read, so that a reference to it would never end.
  bool isOpen = false;
  /// For an external entity, the base URI of the input that declared it, against which its system
  /// literal is resolved (XML 1.0, section 4.2.2).
  UnicodeString base{};
};

/// What a reference stands for.
struct Replacement {
  bool isExternal() const { return declared && declared->isExternal; }

  std::u16string_view text{};
  /// Null for a built-in entity, which can neither refer to others nor be large.
  Entity* declared = nullptr;
  /// For the five predefined entities, the character that the text comes to.
  char16_t character = 0;
};

/// The entities of one input. Whichever defines a name first keeps it: XML itself, a declaration or
/// a built-in set. An Entity never moves.
class EntityTable {
public:
  std::optional<Replacement> find(EntityKind kind, std::u16string_view name);

  void declare(EntityKind kind, std::u16string_view name, const Entity& entity);
  /// Declares all that `other` has declared.
  void merge(const EntityTable& other);
  /// Returns whether `set` was not there yet.
  bool addSet(EntitySet set);
  void removeSet(EntitySet set);
  /// The host's definition of a general entity, which replaces any other.
  void define(std::u16string_view name, std::u16string_view text);

  /// Forgets everything, unless all there is to forget is new texts for predefined entities.
  void reset();

private:
  using Entities = std::unordered_map<std::u16string, Entity, TextHash, std::equal_to<>>;

  Entities& entitiesOf(EntityKind kind) {
    return kind == EntityKind::GENERAL ? general_ : parameter_;
  }

  Entities general_;
  Entities parameter_;
  std::vector<EntitySet> sets_;
};

}  // namespace DAZodadeNS::markup
