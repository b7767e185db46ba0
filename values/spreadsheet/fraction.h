#pragma once

#include <cstdint>
#include <string>

namespace DAZodadeNS::xls {

struct Fraction {
  int64_t numerator = 0;
  int64_t denominator = 1;
};

/// The fraction to show for `x`, which is from 0 to 1. Unless a `fixedDenominator` is given, the
/// search ends with the first denominator of more than `digits` digits, which may be the result.
Fraction convFrac(double x, int digits, int fixedDenominator);

/// The digits of the numerator that `fraction` has with the integer `whole` taken into it.
std::string improperNumerator(std::string whole, Fraction fraction);

}  // namespace DAZodadeNS::xls
