/*
 * Keeps the entities being read as a stack, innermost last, and charges references against a
 * budget that several guards can share. A reader calls advance() before it looks at isOpen, then
 * admit(), then open(); leave() closes what ended with an input.
 */
#include "xml/parser/expansion_guard.h"

#include <algorithm>

namespace DAZodadeNS::markup {
namespace {

constexpr int64_t kFreeExpansion = 8 * 1024 * 1024;
constexpr int64_t kExpansionPerInput = 100;

// Opening a resource is dear, but a document that is nothing but "&e;" must still be able to pay.
constexpr int64_t kCostOfOpening = 256;

}  // namespace

void ExpansionGuard::open(Entity& entity, Place end) {
  open_.push_back({&entity, end});
  entity.isOpen = true;
}

void ExpansionGuard::advance(Place place) {
  while (!open_.empty() && open_.back().end.level == place.level &&
         open_.back().end.offset < place.offset)
    closeInnermost();
}

void ExpansionGuard::leave(size_t level) {
  while (!open_.empty() && open_.back().end.level >= level) closeInnermost();
}

void ExpansionGuard::closeInnermost() {
  open_.back().entity->isOpen = false;
  open_.pop_back();
}

bool ExpansionGuard::admit(const Entity& entity) {
  const int64_t length = std::ssize(entity.text);
  const int64_t cost = std::max(length, entity.isExternal ? kCostOfOpening : 1);
  // Up to 83,886 characters of input the free 8,388,608 are the limit; beyond that it is 100 times
  // the input.
  const int64_t limit = std::max(kFreeExpansion, kExpansionPerInput * budget_->input);
  if (budget_->expansion + cost > limit) return false;
  addExpansion(cost);
  return true;
}

}  // namespace DAZodadeNS::markup
