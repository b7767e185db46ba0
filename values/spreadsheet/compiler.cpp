// ZRXlsFormatString::fmtget: from the text of a format to its sections.

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <utility>

#include "dazodade/foundation/char.h"
#include "dazodade/values/parser.h"
#include "dazodade/values/tokenizer.h"

#include "foundation/text.h"
#include "values/spreadsheet/tokens.h"

namespace DAZodadeNS {
namespace xls {
namespace {

using enum ZRXlsFormatString::SectionType;

constexpr std::u16string_view kColourNames[] = {u"Black", u"White",  u"Red",     u"Green",
                                                u"Blue",  u"Yellow", u"Magenta", u"Cyan"};
// The position in kColourNames is added to this, so Black is 120 and Cyan 127.
constexpr int kFirstNamedColour = 120;
constexpr int kFirstPaletteColour = 8;
constexpr int kPaletteSize = 56;

// In the order of Condition.
constexpr std::u16string_view kComparisons[] = {u">=", u"<=", u"<>", u"<", u">", u"="};
// Only the sections with index 0 and 1 may carry a condition.
constexpr int kConditionalSections = 2;
constexpr int kTextSection = 3;

// The letter itself is passed on as the kind of the date token.
constexpr std::u16string_view kElapsedUnits[] = {u"h", u"m", u"s"};
constexpr std::u16string_view kDbnumForms[] = {u"DBNum1", u"DBNum2", u"DBNum3"};
constexpr std::u16string_view kGeneral = u"General";

/// The longest run of one letter that makes one code, as "mmmmm" does.
constexpr size_t kLongestDateCode = 5;

// One row of the date table: the form for a run of n letters is at forms[n - 1].
struct DateLetter {
  char16_t letter;
  TokenKind kind;
  /// The form for a run of one, two and more letters; 0 where there is none.
  int forms[kLongestDateCode];
};

// Kept out of kDateLetters, where a search for 'm' must find the month; isMinute() decides between
// the two.
constexpr DateLetter kMinute = {u'm', TOKEN_MINUTE, {TIME_NUMBER, TIME_PADDED}};
// A run without a form of its own is read as the longest shorter one that has a form, and the rest
// is read afresh: "ddddd" becomes "dddd" and "d".
constexpr DateLetter kDateLetters[] = {
    {u'y', TOKEN_YEAR, {0, YEAR_SHORT, 0, YEAR_FULL}},
    {u'm',
     TOKEN_MONTH,
     {MONTH_NUMBER, MONTH_PADDED, MONTH_ABBREVIATION, MONTH_NAME, MONTH_INITIAL}},
    {u'd', TOKEN_DAY, {DAY_NUMBER, DAY_PADDED, WEEKDAY_ABBREVIATION, WEEKDAY_NAME}},
    {u'h', TOKEN_HOUR, {TIME_NUMBER, TIME_PADDED}},
    {u's', TOKEN_SECOND, {TIME_NUMBER, TIME_PADDED}},
    {u'r', TOKEN_ERA, {ERA_PAST_NAME_AND_YEAR, ERA_NAME_AND_YEAR}},
    {u'a', TOKEN_DAY, {0, 0, WEEKDAY_KANJI, WEEKDAY_KANJI_NAME}},
    {u'g', TOKEN_ERA, {ERA_INITIAL, ERA_KANJI_INITIAL, ERA_NAME}},
    {u'e', TOKEN_ERA, {ERA_YEAR, ERA_YEAR_PADDED}},
};

// What the next item needs to know of the one before: a literal can be extended, a placeholder can
// be followed by a scaling comma, and such a comma can still turn into a grouping one.
enum LastToken : uint8_t { LAST_OTHER, LAST_LITERAL, LAST_PLACEHOLDER, LAST_SCALING_COMMA };

/// A function that returns a bool gives false if the format is invalid.
class Compiler {
public:
  // The format ends at its first NUL, if it has one.
  Compiler(std::u16string_view format, FMT2& compiled, bool japaneseCodes)
      : rest_(format.substr(0, format.find(u'\0'))),
        compiled_(compiled),
        japaneseCodes_(japaneseCodes) {}

  bool compile() {
    compiled_.count = 0;
    // Done before anything is read, so that even an empty format yields one section.
    startSection();
    while (!rest_.empty()) {
      // Nothing is counted that is not a token, so this also keeps every counter from wrapping.
      if (!readItem() || !std::in_range<uint8_t>(section_->tokens.length())) return false;
      // Updated after each item, because section_ moves on at a ';' and the section left behind
      // must have its final count by then.
      section_->tokenCount = static_cast<uint8_t>(section_->tokens.length());
    }
    return true;
  }

private:
  // Reading

  std::u16string_view take(size_t length) {
    // substr() stops at the end of the text, so callers can pass the npos of a failed find() to
    // take all that is left.
    const std::u16string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  bool skip(std::u16string_view text) {
    // Case matters here, unlike in follows().
    if (!rest_.starts_with(text)) return false;
    take(text.size());
    return true;
  }

  /// The index of the first of `keywords` that stands here, or -1.
  template <size_t kCount>
  int skipOneOf(const std::u16string_view (&keywords)[kCount]) {
    // The first match wins, so a keyword must stand before its own prefixes, as "<=" does before
    // "<".
    for (size_t i = 0; i < kCount; ++i)
      if (skip(keywords[i])) return static_cast<int>(i);
    return -1;
  }

  // `offset` must not lie beyond the end of rest_, or substr() throws.
  bool follows(std::u16string_view text, size_t offset = 0) const {
    return equalsIgnoringAsciiCase(rest_.substr(offset, text.size()), text);
  }

  size_t runLength(const DateLetter& code) const {
    const size_t longest = std::min(rest_.size(), std::size(code.forms));
    size_t length = 0;
    while (length < longest && toAsciiLower(rest_[length]) == code.letter) ++length;
    return length;
  }

  // Writing

  bool startSection() {
    // One ';' too many makes the format invalid instead of writing past the array.
    if (compiled_.count == std::size(compiled_.sections)) return false;
    section_ = &compiled_.sections[compiled_.count];
    *section_ = {};
    section_->index = compiled_.count++;
    if (section_->index == kTextSection) section_->sectionType = SECTION_TEXT;
    // A numerator cannot reach back over a ';'.
    placeholderRun_ = 0;
    return true;
  }

  // The result is always true, so that calls can be chained with && or returned directly.
  bool add(std::u16string_view token, LastToken kind = LAST_OTHER) {
    appendText(section_->tokens, token);
    section_->lastToken = kind;
    // Any other token ends the run of placeholders that could become a numerator.
    if (kind != LAST_PLACEHOLDER && kind != LAST_SCALING_COMMA) placeholderRun_ = 0;
    return true;
  }

  bool addTyped(std::u16string_view token, ZRXlsFormatString::SectionType type) {
    section_->sectionType = type;
    return add(token);
  }

  void removeLastCharacter() { section_->tokens.truncate(section_->tokens.length() - 1); }

  // Neighbouring literals are merged into one token: the closing quote of "a" is removed before b
  // is added, which gives "ab" in one pair of quotes.
  bool addLiteral(std::u16string_view text) {
    if (section_->lastToken == LAST_LITERAL)
      removeLastCharacter();
    else
      add(u"\"");
    add(text);
    return add(u"\"", LAST_LITERAL);
  }

  // A quote would end the literal it stands in, so it is stored outside of one, behind a
  // backslash.
  bool addCharacter(std::u16string_view character) {
    return character == u"\"" ? add(u"\\\"") : addLiteral(character);
  }

  bool addDateCode(char16_t kind, int form) {
    // From here on an 'm' in this section means minutes, as in "h:mm".
    if (kind == TOKEN_HOUR) section_->hourSeen = 1;
    // Two characters make a date token: the kind, and the form as an offset from '0'.
    const char16_t code[] = {kind, static_cast<char16_t>(u'0' + form)};
    return addTyped({code, std::size(code)}, SECTION_DATE);
  }

  // The items of a format

  bool readItem() {
    if (ZRChar::isAsciiLetter(rest_.front())) return readWord();
    const std::u16string_view item = take(1);
    switch (item.front()) {
      case u';': return startSection();
      // Without a closing quote take() uses up the format, and skip() then fails.
      case u'"': return addLiteral(take(rest_.find(u'"'))) && skip(u"\"");
      case u'\\': return addCharacter(take(1));
      // The character whose width is asked for is dropped, and a single blank stands in for it.
      case u'_': take(1); return addLiteral(u" ");
      case u':': return addLiteral(item);
      case u'0':
      case u'#':
      case u'?': return addPlaceholder(item);
      case u'.': section_->hasPoint = 1; return add(item);
      case u'%': ++section_->percentCount; return add(item);
      case u',': return addComma();
      case u'/': return addFractionBar();
      // The '*' and the character after it are added as a pair; a '*' that ends the format is
      // ignored.
      case u'*': return rest_.empty() || (add(item) && add(take(1)));
      case u'@': return addTyped(item, SECTION_TEXT);
      case u'[': return readBracket() && skip(u"]");
      default:
        // The digits 1 to 9 are accepted only after a '/', where they fix the denominator, as in
        // "?/16".
        return ZRChar::isAsciiDigit(item.front()) && section_->hasFraction &&
               countDenominator(item.front()) && add(item);
    }
  }

  bool addPlaceholder(std::u16string_view item) {
    FMT& section = *section_;
    // A placeholder behind the comma shows that it groups thousands. In "#,##0" the second '#'
    // takes the comma back out of the tokens and out of scaleCommas.
    if (section.lastToken == LAST_SCALING_COMMA) {
      removeLastCharacter();
      --section.scaleCommas;
      section.grouping = 1;
    }
    // The zeros of "ss.00" leave the section a date; other placeholders make it a number.
    const bool fractionOfSecond =
        item == u"0" && section.sectionType == SECTION_DATE && section.hasPoint;
    if (!fractionOfSecond) section.sectionType = SECTION_NUMBER;
    return countPlaceholder(item.front()) && add(item, LAST_PLACEHOLDER);
  }

  bool countPlaceholder(char16_t placeholder) {
    FMT& section = *section_;
    // The latest part of the format gets the placeholder: the exponent goes before the decimals,
    // and these before the denominator.
    if (section.hasExponent) {
      section.expPlaceholders2 = ++section.expPlaceholders;
      if (placeholder == u'0') ++section.expZeros;
    } else if (section.hasPoint) {
      ++section.decPlaceholders;
      // Both '0' and '?' hold their place when there is no digit; '#' does not.
      if (placeholder != u'#') ++section.decPadded;
    } else if (section.hasFraction) {
      return countDenominator(placeholder);
    } else {
      ++section.intPlaceholders;
      // addFractionBar() takes the numerator out of this count again, while intPlaceholders keeps
      // it.
      ++section.intDigits;
      ++placeholderRun_;
      if (placeholder == u'0') ++section.intZeros;
    }
    return true;
  }

  bool countDenominator(char16_t c) {
    ++section_->denPlaceholders;
    // A '?' or '#' cannot follow a denominator that has already been fixed by digits.
    if (!ZRChar::isAsciiDigit(c)) return section_->fixedDenominator == 0;
    // Computed as an int, so that the range check sees the true value: 6553 followed by 6 gives
    // 65536, which is refused.
    const int denominator = section_->fixedDenominator * 10 + (c - u'0');
    section_->fixedDenominator = static_cast<uint16_t>(denominator);
    return std::in_range<uint16_t>(denominator);
  }

  bool addComma() {
    if (section_->lastToken != LAST_PLACEHOLDER) return addLiteral(u",");
    // Counts as scaling until a placeholder follows, when addPlaceholder() undoes it.
    ++section_->scaleCommas;
    return add(u",", LAST_SCALING_COMMA);
  }

  bool addFractionBar() {
    if (!section_->hasFraction && section_->lastToken == LAST_PLACEHOLDER) {
      section_->numPlaceholders = placeholderRun_;
      section_->intDigits -= placeholderRun_;
    }
    section_->hasFraction = 1;
    return add(u"/");
  }

  bool readWord() {
    switch (toAsciiLower(rest_.front())) {
      case u'a':
        // Tried first, since the same letter also begins the kanji weekdays.
        if (const int form = skipOneOf(kAmPmForms); form >= 0) {
          section_->ampm = 1;
          return addTyped(kAmPmForms[form], SECTION_DATE);
        }
        return japaneseCodes_ ? readDateCode() : addLiteral(take(1));
      case u'e':
        // Only a sign right behind it makes this an exponent; otherwise it is the year of an era,
        // or invalid where those codes are not known.
        if (!follows(u"+", 1) && !follows(u"-", 1)) return japaneseCodes_ && readDateCode();
        section_->hasExponent = 1;
        return addTyped(take(2), SECTION_NUMBER);
      case u'g':
        if (!follows(kGeneral)) return japaneseCodes_ ? readDateCode() : addLiteral(take(1));
        take(kGeneral.size());
        // The whole word is stored as one character.
        return add(u"G");
      case u'm': return isMinute() ? readDateCode(kMinute) : readDateCode();
      default: return readDateCode();
    }
  }

  bool isMinute() const {
    const size_t length = runLength(kMinute);
    // With no hour before it, a run of one or two counts as minutes only if ":s" follows: "mm:ss"
    // has minutes, but "mmm:ss" a month.
    return section_->hourSeen || (length <= 2 && follows(u":s", length));
  }

  bool readDateCode() {
    const auto* code =
        std::ranges::find(kDateLetters, toAsciiLower(rest_.front()), &DateLetter::letter);
    // A letter without a row in the table makes the format invalid.
    return code != std::end(kDateLetters) && readDateCode(*code);
  }

  bool readDateCode(const DateLetter& code) {
    size_t length = runLength(code);
    while (length > 0 && code.forms[length - 1] == 0) --length;
    take(length);
    // Fails where not even the shortest run has a form: "yyy" is read as "yy", and the "y" left
    // over is invalid.
    return length > 0 && addDateCode(code.kind, code.forms[length - 1]);
  }

  // Between brackets

  bool readBracket() {
    // Read before lastToken is reset, so that the symbol can join a literal in front of the
    // bracket.
    if (skip(u"$")) return readCurrency();
    section_->lastToken = LAST_OTHER;
    if (const int colour = skipOneOf(kColourNames); colour >= 0) {
      section_->colour = kFirstNamedColour + colour;
      return true;
    }
    if (skip(u"Color")) return readPaletteColour();
    if (const int comparison = skipOneOf(kComparisons); comparison >= 0) {
      section_->condOp = comparison + 1;
      // A condition is also refused once an '@' has made the section text.
      return section_->index < kConditionalSections && section_->sectionType != SECTION_TEXT &&
             readConditionValue();
    }
    if (const int unit = skipOneOf(kElapsedUnits); unit >= 0) {
      const std::u16string_view letter = kElapsedUnits[unit];
      // "[h]" is plain and "[hh]" padded; a third letter is left standing and fails the check for
      // ']'.
      return addDateCode(letter.front(), skip(letter) ? TIME_ELAPSED_PADDED : TIME_ELAPSED);
    }
    // No match gives -1 and so form 0, which marks the bracket as invalid.
    section_->dbnum = skipOneOf(kDbnumForms) + 1;
    // This is provisional: a date code or an '@' further on still changes the type.
    section_->sectionType = SECTION_NUMBER;
    return section_->dbnum != 0;
  }

  /// The symbol of "[$€-407]". The locale after it is of no use here.
  bool readCurrency() {
    while (!rest_.empty() && rest_.front() != u'-' && rest_.front() != u']') addCharacter(take(1));
    // The ']' is left for readItem() to check.
    take(rest_.find(u']'));
    return true;
  }

  bool readPaletteColour() {
    const ZRValue value =
        ZRParser::parse(toUnicodeString(take(rest_.find_first_not_of(u"0123456789"))));
    const int number = value.isInteger() ? value.getIntegerValue() : 0;
    if (number < 1 || number > kPaletteSize) return false;
    // "[Color1]" gives 8 and "[Color56]" gives 63.
    section_->colour = kFirstPaletteColour + number - 1;
    return true;
  }

  bool readConditionValue() {
    const std::u16string_view text = take(rest_.find_first_not_of(u"0123456789.+-"));
    ZRTokenizer tokenizer(toUnicodeString(text));
    const ZRValue value = tokenizer.nextTokenValueExp();
    // The number must use up the text; anything the tokenizer leaves unread makes the condition
    // invalid.
    if (!value.isNumeric() || value.isCharacter() || *tokenizer.getPtr() != u'\0') return false;
    // The value has the precision of a float only, with which [=0.1] would never hold for 0.1.
    std::string digits(text.begin() + (text.front() == u'+' ? 1 : 0), text.end());
    // from_chars() takes no leading '+', which is why it was left out. Where it fails, as on a
    // number out of range, it does not touch condValue, and the float value is used.
    const char* const end = digits.data() + digits.size();
    if (std::from_chars(digits.data(), end, section_->condValue).ec != std::errc())
      section_->condValue = value.getRealValue();
    return true;
  }

  // The part not read yet. It views the caller's text, which must outlive the compiler.
  std::u16string_view rest_;
  FMT2& compiled_;
  const bool japaneseCodes_;
  // Points into compiled_.sections; it is null until compile() starts the first section.
  FMT* section_ = nullptr;
  /// The integer placeholders that end the tokens: the numerator, should a '/' follow.
  uint8_t placeholderRun_ = 0;
};

}  // namespace
}  // namespace xls

// Returns 1 on success. After a 0, `compiled` holds only what was read up to the error and must
// not be used.
short ZRXlsFormatString::fmtget(const UnicodeString& format, FMT2* compiled) const {
  const bool japaneseCodes = GetBookVersion() == kCurrentBookVersion;
  return xls::Compiler(toView(format), *compiled, japaneseCodes).compile() ? 1 : 0;
}

}  // namespace DAZodadeNS
