// ZRValue: the text forms.

#include <optional>
#include <vector>

#include "dazodade/values/color.h"
#include "dazodade/values/value.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

bool isWrittenAsContainer(const ZRValue& value) {
  return value.isArray() || (value.isCompound() && !value.isColor());
}

UnicodeString quotedText(const ZRValue& value, ZRUtil::QuoteMode escapes) {
  // The escape mode matters for a literal string alone. A URI has its own quoting, and other kinds
  // fall through to toString() without quotes.
  if (value.isLiteralString())
    return ZRUtil::quoteString(value.getStringValue(), ZRUtil::QUOTE_EITHER | escapes);
  return value.isUriString() ? ZRUtil::quoteUri(value.getStringValue()) : value.toString();
}

// Writes containers from a stack of its own, since they may be nested to any depth.
class ContainerWriter {
public:
  // Callable on a temporary alone, because the result is moved out of text_ and leaves the writer
  // spent.
  UnicodeString write(const ZRValue& container) && {
    open(container);
    while (!levels_.empty()) {
      Level& level = levels_.back();
      if (level.array)
        writeNextItem(level);
      else
        writeNextMember(level);
    }
    return std::move(text_);
  }

private:
  struct Level {
    int contentStart = 0;
    const ZRValueArray* array = nullptr;
    int nextIndex = 0;
    std::optional<ZRNamedValueMapIterator> members;
  };

  void open(const ZRValue& container) {
    Level& level = levels_.emplace_back();
    level.array = container.getValueArray();
    if (!level.array) {
      level.members.emplace(container.getNamedValueMap());
      text_.append(u'{');
    }
    // Taken after the brace, so that separate() can tell whether this level has written anything
    // yet. For a map that starts the text it is 1, and the first member gets no separator.
    level.contentStart = text_.length();
  }

  void separate(const Level& level, std::u16string_view separator) {
    if (text_.length() > level.contentStart) appendText(text_, separator);
  }

  void writeNextItem(Level& level) {
    if (level.nextIndex == level.array->getCount()) return levels_.pop_back();
    // The index moves on before a nested container is opened, so that this level resumes at the
    // following item.
    const ZRValue item = level.array->getNthItem(level.nextIndex++);
    separate(level, u" ");
    // open() may reallocate levels_, which leaves `level` dangling, so nothing may use it
    // afterwards. Arrays get no brackets: 1 followed by an array of 2 and 3 comes out as "1 2 3".
    if (isWrittenAsContainer(item)) return open(item);
    text_.append(item.toValueText());
  }

  void writeNextMember(Level& level) {
    if (!level.members->hasNext()) {
      text_.append(u'}');
      return levels_.pop_back();
    }
    const ZRNamedValue& member = level.members->next();
    // Skipped before the separator is written, so a null member leaves no trace: a = 1, b = null,
    // c = 3 gives "{a: 1; c: 3}".
    if (member.isNull()) return;
    separate(level, u"; ");
    appendText(text_, member.getName().isEmpty() ? u"." : toView(member.getName().toString()));
    appendText(text_, u": ");
    if (isWrittenAsContainer(member)) return open(member);
    // Unlike array items, members are written without quotes.
    text_.append(member.toString());
  }

  std::vector<Level> levels_;
  UnicodeString text_;
};

}  // namespace

UnicodeString ZRValue::toString() const {
  if (isString() || isName()) return getStringValue();
  if (isColor()) return getColorValue().toString(false);
  if (isWrittenAsContainer(*this)) return ContainerWriter().write(*this);
  if (isRCObject()) return u"##" + getRCObject()->getTypeName();
  if (isCharacter()) return UnicodeString(UChar32{payload_.integer});
  // A value of none of these kinds has an empty text.
  if (!isNumeric()) return {};
  UnicodeString text = isReal() ? ZRUtil::toString(payload_.real) : decimalText(payload_.integer);
  text.append(getUnitString(getUnitType()));
  return text;
}

UnicodeString ZRValue::toValueText() const {
  return quotedText(*this, ZRUtil::QUOTE_DOUBLING);
}

UnicodeString ZRValue::toCssText() const {
  return quotedText(*this, ZRUtil::QUOTE_CSS_ESCAPES);
}

}  // namespace DAZodadeNS
