// A serial date counts days from the start of 1900 or 1904, and its fraction is the time of day.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace DAZodadeNS::xls {

constexpr int64_t kSecondsPerDay = 86'400;

/// An era of the Japanese calendar.
struct Era {
  std::u16string_view name;
  char16_t initial;
  /// The year before its first.
  int yearOffset;
  /// Counted from 1900.
  int64_t lastSerial;

  bool isLatest() const;
};

struct Date {
  int year, month, day;
  /// 0 is Sunday.
  int weekday;
  const Era* era;
};

/// Nothing for a day after the year 9999. Counted from 1900, day 0 is January 0 and day 60 is
/// February 29, which that year did not have.
std::optional<Date> fmtdate(int64_t serial, bool from1904);

struct Time {
  /// From midnight; kSecondsPerDay if the time rounds up to the next one.
  int64_t second;
  int millisecond;

  /// The fraction of the second, rounded to one, two or three digits.
  int fraction(int digits) const;
};

/// The time of day of `value`, which is not negative. The second is the one that goes with a
/// fraction of `decimals` digits.
Time fmttime(double value, int decimals);

}  // namespace DAZodadeNS::xls
