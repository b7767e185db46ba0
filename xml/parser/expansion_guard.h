#pragma once

#include <cstdint>
#include <limits>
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

  /// Books a reference to `entity`, unless that would pass the limit.
  bool admit(const Entity& entity);
  void addInput(int64_t characters) { input_ += characters; }
  void addExpansion(int64_t characters) { expansion_ += characters; }
  int64_t input() const { return input_; }
  /// True the first time only: a resource that is read again is an expansion, not an input.
  bool isNewResource(const UnicodeString& uri) { return resources_.insert(uri).second; }

private:
  struct OpenEntity {
    Entity* entity;
    Place end;
  };

  void closeInnermost();

  std::vector<OpenEntity> open_;
  std::set<UnicodeString> resources_;
  int64_t input_ = 0;
  int64_t expansion_ = 0;
};

}  // namespace DAZodadeNS::markup
