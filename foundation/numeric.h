// Arithmetic that is defined for every operand.

#pragma once

#include <concepts>
#include <limits>
#include <utility>

namespace DAZodadeNS {

/// `value` cut towards zero and held within the range of `To`. NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To saturatingCast(From value) {
  using Limits = std::numeric_limits<To>;
  if (value != value) return 0;  // NOLINT(misc-redundant-expression): std::isnan is not constexpr.
  if (value <= static_cast<From>(Limits::min())) return Limits::min();
  if (value >= static_cast<From>(Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

/// `value` held within the range of `To`.
template <std::integral To, std::integral From>
constexpr To saturatingCast(From value) {
  using Limits = std::numeric_limits<To>;
  if (std::in_range<To>(value)) return static_cast<To>(value);
  return value > 0 ? Limits::max() : Limits::min();
}

}  // namespace DAZodadeNS
