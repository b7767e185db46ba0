/*
 * Approximates a number by a fraction, trying one numerator after another, and can merge a whole
 * part into the numerator.
 */
#include "values/spreadsheet/fraction.h"

#include <algorithm>
#include <cmath>

namespace DAZodadeNS::xls {
namespace {

constexpr int64_t kDecimalBase = 10;
constexpr double kSmallestFraction = 1e-6;
/// A longer fraction must be better by this much to be worth its digits.
constexpr double kLeastGain = 1e-8;
/// Bounds the time that a denominator of very many placeholders takes.
constexpr double kNumeratorLimit = 100'000;

}  // namespace

Fraction convFrac(double x, int digits, int fixedDenominator) {
  // The result is not reduced: 0.5 in sixteenths stays 8/16.
  if (fixedDenominator != 0) return {std::llround(fixedDenominator * x), fixedDenominator};
  Fraction best;
  if (x < kSmallestFraction) return best;

  const double limit = std::pow(10.0, digits);
  const auto numeratorLimit = static_cast<int>(std::min(limit, kNumeratorLimit));
  double bestError = 1;
  for (int numerator = 1; numerator < numeratorLimit && bestError > kLeastGain; ++numerator) {
    // Each numerator is paired with the denominator nearest to numerator / x. For 0.3 with two
    // digits, 1/3 is off by 0.11 and 2/7 by 0.05, and 3/10 fits and ends the search.
    const double exact = numerator / x;
    const double denominator = std::ceil(exact - 0.5);
    const double error = std::abs(exact - denominator) / denominator;
    if (error + kLeastGain < bestError) {
      best = {numerator, static_cast<int64_t>(denominator)};
      bestError = error;
    }
    if (denominator >= limit) break;
  }
  return best;
}

std::string improperNumerator(std::string whole, Fraction fraction) {
  // Computes whole * denominator + numerator digit by digit from the right, so `whole` may be
  // longer than an integer type holds. For 12 and 3/4 it gives 3 + 8 = 11, writes 1 and carries 1,
  // then 1 + 4 = 5: "51".
  int64_t carry = fraction.numerator;
  for (auto digit = whole.rbegin(); digit != whole.rend(); ++digit) {
    carry += (*digit - '0') * fraction.denominator;
    *digit = static_cast<char>('0' + carry % kDecimalBase);
    carry /= kDecimalBase;
  }
  return carry > 0 ? std::to_string(carry) + whole : whole;
}

}  // namespace DAZodadeNS::xls
