// Numbers are scaled and rounded as decimal digits, so that 1.005 rounds up as it reads, although
// the double lies just below it.

#pragma once

#include <array>
#include <string>

namespace DAZodadeNS::xls {

/// A number without a sign: its significant digits, and where the point stands among them. The
/// zeros on either side are not stored, so no scaling can outgrow it.
class DecimalText {
public:
  /// `x` to 15 significant digits. It must be finite; its sign is dropped.
  static DecimalText convDblStr(double x);
  /// The fewest digits that tell `x` from every other double.
  static DecimalText shortest(double x);

  bool isZero() const { return count_ == 0; }
  /// 2 for 12.5, 0 for 0.125, and -1 for 0.0125.
  int point() const { return point_; }
  /// Not counting the zeros that end them; negative if the number ends before the point.
  int decimalCount() const { return count_ - point_; }
  /// The digit `index` places after the first decimal.
  char decimal(int index) const { return digit(point_ + index); }
  /// At least one digit.
  std::string integerDigits() const;
  double fraction() const;

  void DblStrMul10(int places) { point_ += isZero() ? 0 : places; }
  void DblStrDiv10(int places) { DblStrMul10(-places); }
  /// Rounds for display. Halves round up.
  void DblStrRoff(int decimals);
  /// Drops all from the decimal `index` on, and adds one to the last digit kept if `roundUp`.
  void cut(int index, bool roundUp);

private:
  static constexpr int kCapacity = 25;

  /// Reads "d.ddde+dd".
  DecimalText(const char* begin, const char* end);

  char digit(int index) const { return index >= 0 && index < count_ ? digits_[index] : '0'; }
  void roundAt(int index) { cut(index, decimal(index) >= '5'); }
  void DblStrDel0();

  std::array<char, kCapacity> digits_;
  int count_ = 0;
  int point_ = 0;
};

}  // namespace DAZodadeNS::xls
