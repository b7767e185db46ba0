#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "dazodade/foundation/string.h"

#include "xml/parser/entity_table.h"

namespace DAZodadeNS::markup {

/// Keeps entities from going on for ever: it knows which are being read, and weighs what they have
/// expanded to against the input.
class ExpansionGuard {
public:
  /// A place in the input: the nesting level of an input, and an offset in its window.
  struct Place {
    static constexpr int64_t kEndOfInput = std::numeric_limits<int64_t>::max();

    size_t level;
    int64_t offset;
  };

  /// `entity` is open until the reader has gone beyond `end`.
  void open(Entity& entity, Place end);
  /// The reader is at `place`. An entity that ends just there stays open, since its last characters
  /// may be the reference that has been read.
  void advance(Place place);
  /// The inputs from `level` on are gone.
  void leave(size_t level);
  /// How many entities are being read.
  size_t openCount() const { return open_.size(); }

  /// Books a reference to `entity`, unless that would pass the limit.
  bool admit(const Entity& entity);
  void addInput(int64_t characters) { budget_->input += characters; }
  void addExpansion(int64_t characters) { budget_->expansion += characters; }
  int64_t input() const { return budget_->input; }
  /// For an external DTD, which has no allowance apart from its document's.
  void shareBudgetOf(const ExpansionGuard& other) { budget_ = other.budget_; }
  /// True the first time only: a resource that is read again is an expansion, not an input.
  bool isNewResource(const UnicodeString& uri) { return resources_.insert(uri).second; }

private:
  struct OpenEntity {
    Entity* entity;
    Place end;
  };

  struct Budget {
    int64_t input = 0;
    int64_t expansion = 0;
  };

  void closeInnermost();

  std::vector<OpenEntity> open_;
  std::set<UnicodeString> resources_;
  std::shared_ptr<Budget> budget_ = std::make_shared<Budget>();
};

}  // namespace DAZodadeNS::markup
