#include "values/spreadsheet/calendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace DAZodadeNS::xls {
namespace {

/// December 31, 9999.
constexpr int64_t kLastSerial = 2'958'465;
constexpr int64_t kSerialOf1904 = 1462;
constexpr int64_t kFalseLeapDay = 60;
/// Day 0 for the dates after the false leap day.
constexpr std::chrono::sys_days kEpoch = std::chrono::year(1899) / 12 / 30;

constexpr Era kEras[] = {
    {u"明治", u'M', 1867, 4594},
    {u"大正", u'T', 1911, 9855},
    {u"昭和", u'S', 1925, 32'515},
    {u"平成", u'H', 1988, kLastSerial},
};

constexpr int kMillisecondsPerSecond = 1000;
/// In milliseconds, by the number of decimals shown.
constexpr int kLastDigitValue[] = {1000, 100, 10, 1};

constexpr int64_t kDaysPerWeek = 7;
/// Day 0 counts as a Saturday, and a week starts on Sunday.
constexpr int64_t kWeekdayOfDay0 = 6;

int WeekOfNum(int64_t serial) {
  return static_cast<int>((serial + kWeekdayOfDay0) % kDaysPerWeek);
}

const Era* RekiOfNum(int64_t serial) {
  return std::ranges::lower_bound(kEras, serial, {}, &Era::lastSerial);
}

int lastDigitValue(int decimals) {
  return kLastDigitValue[std::min<size_t>(decimals, std::size(kLastDigitValue) - 1)];
}

}  // namespace

bool Era::isLatest() const {
  return lastSerial == kLastSerial;
}

std::optional<Date> fmtdate(int64_t serial, bool from1904) {
  if (serial > kLastSerial - (from1904 ? kSerialOf1904 : 0)) return std::nullopt;
  if (from1904) serial += kSerialOf1904;
  // The two days that no calendar has each follow on from a real one.
  const int dayOffset = serial == 0 ? -1 : serial == kFalseLeapDay ? 1 : 0;
  const int64_t days = serial - dayOffset + (serial <= kFalseLeapDay ? 1 : 0);
  const std::chrono::year_month_day date = kEpoch + std::chrono::days(days);
  return Date{static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
              static_cast<int>(unsigned{date.day()}) + dayOffset, WeekOfNum(serial),
              RekiOfNum(serial)};
}

int Time::fraction(int digits) const {
  const int unit = lastDigitValue(digits);
  return (millisecond + unit / 2) % kMillisecondsPerSecond / unit;
}

Time fmttime(double value, int decimals) {
  const double ofDay = value - std::floor(value);
  const int64_t milliseconds = std::llround(ofDay * (kSecondsPerDay * kMillisecondsPerSecond));
  // The second is rounded just as its fraction is, or a carry between them could be lost.
  const int64_t second =
      decimals == 0 ? std::llround(ofDay * kSecondsPerDay)
                    : (milliseconds + lastDigitValue(decimals) / 2) / kMillisecondsPerSecond;
  return {second, static_cast<int>(milliseconds % kMillisecondsPerSecond)};
}

}  // namespace DAZodadeNS::xls
