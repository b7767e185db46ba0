// For work that must be done however a function ends.

#pragma once

#include <utility>

namespace DAZodadeNS {

/// Runs an action, which must not throw, at the end of the scope.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { action_(); }

private:
  Action action_;
};

/// For a destructor, or for tidying up while another error is on its way.
template <class Action>
void ignoreErrors(const Action& action) noexcept {
  try {
    action();
  } catch (...) {
    return;
  }
}

}  // namespace DAZodadeNS
