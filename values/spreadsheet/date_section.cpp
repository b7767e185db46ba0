/*
 * Writes a number as a date and time by walking the tokens of a compiled section. The constructor
 * splits the value into a day count, a time of day and, if there is one, a calendar date, and
 * carries a full day of seconds over before anything is written. Each token then takes the part it
 * needs. The first token that cannot be shown ends the rendering with false, and what was written
 * before it stays in the CellText.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numeric.h"
#include "values/spreadsheet/calendar.h"
#include "values/spreadsheet/sections.h"

namespace DAZodadeNS::xls {
namespace {

constexpr std::u16string_view kMonths[] = {u"January",   u"February", u"March",    u"April",
                                           u"May",       u"June",     u"July",     u"August",
                                           u"September", u"October",  u"November", u"December"};
// Indexed by Date::weekday, as the kanji names are, so both tables must begin with Sunday.
constexpr std::u16string_view kWeekdays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};
constexpr std::u16string_view kKanjiWeekdays[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                                  u"木曜日", u"金曜日", u"土曜日"};
constexpr size_t kAbbreviationLength = 3;

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerHour = kSecondsPerMinute * kMinutesPerHour;
constexpr int kHoursPerDay = 24;
constexpr int kClockHours = 12;
constexpr int kMostSecondDecimals = 3;
constexpr int kYearsPerCentury = 100;
/// The fewest digits of a padded number: a month, a day, a short year, an hour.
constexpr int kPaddedDigits = 2;
/// From here on the elapsed seconds could not be counted.
constexpr int64_t kTooManyDays = std::numeric_limits<int64_t>::max() / kSecondsPerDay - 1;

// The view is passed by value, so this walk does not use up the caller's tokens.
bool showsTime(std::u16string_view tokens) {
  while (!tokens.empty()) {
    const char16_t kind = takeToken(tokens).kind;
    if (kind == TOKEN_HOUR || kind == TOKEN_MINUTE || kind == TOKEN_SECOND || kind == TOKEN_AM_PM)
      return true;
  }
  return false;
}

/// A function that returns a bool gives false if its part of the value is out of range.
class DateRenderer {
public:
  DateRenderer(const FMT& section, double value, DateSettings settings, CellText& out)
      : section_(section),
        settings_(settings),
        out_(out),
        tokens_(toView(section.tokens)),
        day_(std::min(saturatingCast<int64_t>(value), kTooManyDays)),
        time_(fmttime(value, section.decPlaceholders)) {
    // The time may come to a full 86400 seconds. It then counts as 0:00 of the next day, but only
    // if a time is shown; a plain date keeps its day.
    if (time_.second == kSecondsPerDay && showsTime(tokens_)) {
      time_.second = 0;
      ++day_;
    }
    // Must follow the carry above, which can change the day.
    date_ = fmtdate(day_, settings.from1904);
  }

  bool render() {
    // tokens_ is shared with putFractionOfSecond(), which takes further tokens itself.
    while (!tokens_.empty())
      if (!putToken(takeToken(tokens_))) return false;
    return true;
  }

private:
  bool putToken(const Token& token) {
    switch (token.kind) {
      case TOKEN_YEAR: return putDate(&DateRenderer::putYear, token);
      case TOKEN_MONTH: return putDate(&DateRenderer::putMonth, token);
      case TOKEN_DAY: return putDate(&DateRenderer::putDay, token);
      case TOKEN_ERA: return putDate(&DateRenderer::putEra, token);
      case TOKEN_HOUR: return putTime(token, kSecondsPerHour, kHoursPerDay);
      case TOKEN_MINUTE: return putTime(token, kSecondsPerMinute, kMinutesPerHour);
      case TOKEN_SECOND: return putTime(token, 1, kSecondsPerMinute);
      case TOKEN_AM_PM: putAmPm(token.text); break;
      case TOKEN_FILL: out_.putFill(token); break;
      case u'0': putFractionOfSecond(); break;
      case TOKEN_LITERAL:
      case u'%':
      case u'.':
      case u'/': out_.put(token.text); break;
      default: break;
    }
    return true;
  }

  // All date tokens pass through here, so the functions below can rely on a date being there.
  bool putDate(void (DateRenderer::*put)(const Date&, int), const Token& token) {
    if (date_) (this->*put)(*date_, token.form());
    return date_.has_value();
  }

  void putYear(const Date& date, int form) {
    // 2005 in the short form leaves 5, which is padded to "05".
    out_.putNumber(form == YEAR_SHORT ? date.year % kYearsPerCentury : date.year, kPaddedDigits);
  }

  void putMonth(const Date& date, int form) {
    const std::u16string_view name = kMonths[date.month - 1];
    switch (form) {
      case MONTH_ABBREVIATION: return out_.put(name.substr(0, kAbbreviationLength));
      case MONTH_NAME: return out_.put(name);
      case MONTH_INITIAL: return out_.put(name.front());
      default: return out_.putNumber(date.month, form == MONTH_PADDED ? kPaddedDigits : 1);
    }
  }

  void putDay(const Date& date, int form) {
    // The setting replaces the full English name by a single kanji.
    if (form == WEEKDAY_NAME && settings_.kanjiWeekdayName) form = WEEKDAY_KANJI;
    const std::u16string_view name = kWeekdays[date.weekday];
    switch (form) {
      case WEEKDAY_ABBREVIATION: return out_.put(name.substr(0, kAbbreviationLength));
      case WEEKDAY_NAME: return out_.put(name);
      // The first character alone tells the days apart.
      case WEEKDAY_KANJI: return out_.put(kKanjiWeekdays[date.weekday].front());
      case WEEKDAY_KANJI_NAME: return out_.put(kKanjiWeekdays[date.weekday]);
      default: return out_.putNumber(date.day, form == DAY_PADDED ? kPaddedDigits : 1);
    }
  }

  void putEra(const Date& date, int form) {
    const Era& era = *date.era;
    switch (form) {
      case ERA_INITIAL: return out_.put(era.initial);
      case ERA_KANJI_INITIAL: return out_.put(era.name.front());
      case ERA_NAME: return out_.put(era.name);
      default: break;
    }
    // One form names only eras that are past, the other names the era in any case.
    if (form == ERA_NAME_AND_YEAR || (form == ERA_PAST_NAME_AND_YEAR && !era.isLatest()))
      out_.put(era.name);
    // With an offset of 1988, the year 2005 is written as 17.
    out_.putNumber(date.year - era.yearOffset, form == ERA_YEAR ? 1 : kPaddedDigits);
  }

  bool putTime(const Token& token, int secondsPerUnit, int unitsPerCycle) {
    const int form = token.form();
    // 3725 seconds are 62 minutes, of which the clock shows 2.
    int64_t count = time_.second / secondsPerUnit % unitsPerCycle;
    // Relies on the elapsed forms being the highest of the time forms.
    if (form >= TIME_ELAPSED) {
      // Beyond this the product below would overflow.
      if (day_ >= kTooManyDays) return false;
      // The days count too: one day and 3725 seconds are 25 elapsed hours.
      count = (day_ * kSecondsPerDay + time_.second) / secondsPerUnit;
    } else if (token.kind == TOKEN_HOUR && section_.ampm) {
      // Maps 0 to 12, leaves 12 as it is, and maps 13 to 1.
      count = (count + kClockHours - 1) % kClockHours + 1;
    }
    out_.putNumber(count, form == TIME_PADDED || form == TIME_ELAPSED_PADDED ? kPaddedDigits : 1);
    return true;
  }

  void putAmPm(std::u16string_view form) {
    // The halves are equally long around one separator, so "AM/PM" gives a length of 2, taken from
    // the front or from the end.
    const size_t length = form.size() / 2;
    const bool afternoon = time_.second >= kSecondsPerDay / 2;
    out_.put(form.substr(afternoon ? form.size() - length : 0, length));
  }

  void putFractionOfSecond() {
    int digits = 1;
    // Up to three zeros in a row are taken as one number, which is padded to that many digits.
    for (; digits < kMostSecondDecimals && tokens_.starts_with(u'0'); ++digits) takeToken(tokens_);
    out_.putNumber(time_.fraction(digits), digits);
  }

  const FMT& section_;
  const DateSettings settings_;
  CellText& out_;
  std::u16string_view tokens_;
  int64_t day_;
  Time time_;
  std::optional<Date> date_;
};

}  // namespace

bool renderDate(const FMT& section, double value, DateSettings settings, CellText& out) {
  // Only the 1904 system shows negative values: as a minus sign and the date of the magnitude.
  if (value < 0) {
    if (!settings.from1904) return false;
    out.put(u'-');
  }
  return DateRenderer(section, std::abs(value), settings, out).render();
}

}  // namespace DAZodadeNS::xls
