// ZRParser: the targets of links.

#include <algorithm>
#include <array>
#include <optional>

#include "dazodade/foundation/name_table.h"
#include "dazodade/io/uri.h"
#include "dazodade/values/parser.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

constexpr int kFirstPage = 1;

// A text cut at the first occurrence of a character.
struct Cut {
  Cut(const UnicodeString& text, char16_t mark) {
    const int32_t at = text.indexOf(mark);
    found = at >= 0;
    before = toUnicodeString(toView(text).substr(0, found ? at : text.length()));
    if (found) after.setTo(text, at + 1);
  }

  bool found;
  UnicodeString before;
  UnicodeString after;
};

// The "key=value" pieces of a list with '&' between them.
class Parameters {
public:
  struct Parameter {
    UnicodeString key;
    UnicodeString value;
  };

  explicit Parameters(const UnicodeString& text) : pieces_(text) {}

  std::optional<Parameter> next() {
    for (;;) {
      Cut piece(pieces_.nextSeparatedValue('&'), '=');
      if (pieces_.getTokenType() == ZRTokenizer::TOKEN_END) return std::nullopt;
      if (piece.found && !piece.before.isEmpty())
        return Parameter{std::move(piece.before), std::move(piece.after)};
    }
  }

private:
  ZRTokenizer pieces_;
};

bool has(const ZRValue& compound, ZRName member) {
  return !compound.getNamedItem(member).isNull();
}

void setIfMissing(ZRValue& compound, ZRName member, const ZRValue& value) {
  if (!has(compound, member)) compound.setNamedItem(member, value);
}

ZRValue compoundOf(ZRName member, const ZRValue& value) {
  ZRValue compound;
  compound.setNamedItem(member, value);
  return compound;
}

int integerOf(const UnicodeString& text) {
  return ZRParser::parse(text).getIntegerValue();
}

// A plain number counts as points. What is no length gives auto.
ZRLength nextLength(ZRTokenizer& items) {
  const ZRValue value = ZRParser::parse(items.nextSeparatedValue(','));
  return value.isAbsoluteLength() ? value.getLengthValue()
                                  : ZRLength(value.getRealValue(UNIT_NUMBER));
}

ZRLength nextLengthOrZero(ZRTokenizer& items) {
  const ZRLength length = nextLength(items);
  return length.isAuto() ? ZRLength() : length;
}

// The ways to show a page, with the numbers that each takes.
struct View {
  ZRNameEnum name;
  bool zooms = false;
  std::array<ZRNameEnum, 4> edges{};
};

constexpr View kViews[] = {
    {NAME_FIT},
    {NAME_FITB},
    {NAME_FITH, false, {NAME_TOP}},
    {NAME_FITBH, false, {NAME_TOP}},
    {NAME_FITV, false, {NAME_LEFT}},
    {NAME_FITBV, false, {NAME_LEFT}},
    {NAME_FITR, false, {NAME_LEFT, NAME_BOTTOM, NAME_RIGHT, NAME_TOP}},
    {NAME_XYZ, true},
    {NAME_XYZ_LEFT, true, {NAME_LEFT}},
    {NAME_XYZ_TOP, true, {NAME_TOP}},
    {NAME_XYZ_LEFT_TOP, true, {NAME_LEFT, NAME_TOP}},
};

const View* findView(ZRName name) {
  const View* found = std::ranges::find(kViews, ZRNameEnum(name), &View::name);
  return found == std::end(kViews) ? nullptr : found;
}

void readPages(const UnicodeString& text, ZRValue& link) {
  const Cut range(text, '-');
  const int first = integerOf(range.before);
  const int last = range.found ? integerOf(range.after) : first;
  if (first > 0) link.setNamedItem(NAME_PAGE, first);
  if (last > 0)
    link.setNamedItem(NAME_LAST_PAGE,
                      std::max(last, link.getNamedItem(NAME_PAGE).getIntegerValue()));
}

void readZoom(const UnicodeString& text, ZRValue& link) {
  ZRTokenizer items(text);
  const float zoom = ZRParser::parse(items.nextSeparatedValue(',')).getRealValue(UNIT_NUMBER);
  if (zoom > 0) link.setNamedItem(NAME_ZOOM, {zoom, UNIT_NUMBER});
  for (const ZRNameEnum edge : {NAME_LEFT, NAME_TOP})
    if (const ZRLength length = nextLength(items); !length.isAuto())
      link.setNamedItem(edge, length);
  setIfMissing(link, NAME_ZOOM, 0);
  link.setNamedItem(NAME_VIEW, NAME_XYZ);
}

void readView(const UnicodeString& text, ZRValue& link) {
  ZRTokenizer items(text);
  const View* view =
      findView(ZRNameTable::getBuiltinNameEnum(toLowerCase(items.nextSeparatedValue(','))));
  // These have parameters of their own, "zoom" and "viewrect".
  if (!view || view->zooms || view->name == NAME_FITR) return;
  link.setNamedItem(NAME_VIEW, view->name);
  if (view->edges[0] != EMPTY_NAME) link.setNamedItem(view->edges[0], nextLengthOrZero(items));
}

void readViewRect(const UnicodeString& text, ZRValue& link) {
  ZRTokenizer items(text);
  const ZRLength left = nextLengthOrZero(items);
  const ZRLength top = nextLengthOrZero(items);
  const ZRLength width = nextLengthOrZero(items);
  const ZRLength height = nextLengthOrZero(items);
  if (width <= 0 || height <= 0) return;
  link.setNamedItem(NAME_VIEW, NAME_VIEWRECT);
  link.setNamedItem(NAME_LEFT, left);
  link.setNamedItem(NAME_TOP, top);
  link.setNamedItem(NAME_WIDTH, width);
  link.setNamedItem(NAME_HEIGHT, height);
}

// A name that looks like a number keeps its spelling: "1.10" is not the destination "1.1".
ZRName destinationName(UnicodeString text) {
  const ZRValue value = ZRParser::parse(text);
  return value.isNumeric() ? ZRName(text.trim()) : value.toZRName();
}

// The value of a parameter after which no other counts; null if it is to be skipped.
ZRValue closingValue(ZRName key, UnicodeString text) {
  if (key == NAME_JAVASCRIPT) return text.trim();
  ZRValue value = key == NAME_NAMEDDEST ? ZRValue(destinationName(text))
                                        : ZRValue(ZRTokenizer(text).nextSeparatedValue(','));
  return value.isEmpty() ? ZRValue() : value;
}

ZRValue parseOpenParameterList(const UnicodeString& text, ZRValue link, int defaultPage) {
  for (Parameters parameters(text); const auto parameter = parameters.next();) {
    switch (const ZRName key = toLowerCase(parameter->key)) {
      case NAME_PAGE: readPages(parameter->value, link); break;
      case NAME_ZOOM: readZoom(parameter->value, link); break;
      case NAME_VIEW: readView(parameter->value, link); break;
      case NAME_VIEWRECT: readViewRect(parameter->value, link); break;
      default:
        if (const ZRValue value = closingValue(key, parameter->value); !value.isNull()) {
          link.setNamedItem(key, value);
          return link;
        }
    }
  }
  setIfMissing(link, NAME_PAGE, defaultPage);
  return link;
}

ZRValue withDefaultView(ZRValue link) {
  if (link.getNamedItem(NAME_NAMEDDEST).getNameValue().isEmpty()) {
    setIfMissing(link, NAME_PAGE, kFirstPage);
    setIfMissing(link, NAME_VIEW, NAME_XYZ);
  }
  return link;
}

// Here 150 and 150% are the same.
void setZoom(const ZRValue& zoom, ZRValue& type) {
  if ((zoom.isNumber() || zoom.isPercentage()) && zoom.getRealValue() > 0)
    type.setNamedItem(NAME_ZOOM, {zoom.getRealValue(), UNIT_NUMBER});
}

}  // namespace

ZRValue ZRParser::parsePDFOpenParameters(const UnicodeString& text, bool strict) {
  const Cut uri(text, '#');
  if (uri.found && uri.before.isEmpty()) return {};
  ZRValue link = compoundOf(NAME_URI, uri.before);
  if (uri.found) link = parseOpenParameterList(uri.after, link, kFirstPage);
  return strict && !has(link, NAME_PAGE) ? ZRValue() : withDefaultView(link);
}

ZRValue ZRParser::parseInternalDestination(const UnicodeString& text, int defaultPage) {
  ZRTokenizer tokens(text);
  ZRValue link = tokens.nextTokenValue();
  if (link.isNull()) return link;
  if (link.isName()) {
    link.setNamedItem(NAME_NAMEDDEST, link);
  } else if (tokens.getTokenType() == ZRTokenizer::TOKEN_NUMBER) {
    link.setNamedItem(NAME_PAGE, link.getIntegerValue());
  } else {
    const UnicodeString trimmed = UnicodeString(text).trim();
    if (trimmed[0] != '#') return compoundOf(NAME_NAMEDDEST, ZRName(trimmed));
    return parseOpenParameterList(trimmed.tempSubString(1), {}, defaultPage);
  }
  return tokens.skipSeparator('#') ? parseOpenParameterList(tokens.getPtr(), link, kFirstPage)
                                   : link;
}

ZRValue ZRParser::parseXlinkHref(const UnicodeString& text) {
  if (text.isEmpty()) return {};
  const Cut uri(text, '#');
  ZRValue link;
  if (!uri.before.isEmpty()) link.setNamedItem(NAME_URI, uri.before);
  ZRTokenizer fragment(uri.after);
  if (const ZRValue first = fragment.nextTokenValue(); first.isName()) {
    if (fragment.scanSeparator('='))
      link = parseOpenParameterList(uri.after, link, kFirstPage);
    else
      link.setNamedItem(NAME_NAMEDDEST, first);
  }
  return withDefaultView(link);
}

ZRValue ZRParser::parseDestinationType(const UnicodeString& text) {
  ZRTokenizer tokens(text);
  const ZRValue first = parse(toLowerCase(tokens.nextSeparatedValue(' ')));
  const View* view = findView(first.getNameValue());
  ZRValue type = view ? view->name : NAME_XYZ_TOP;
  if (!view) {
    setZoom(first, type);
    return type;
  }
  if (view->zooms) setZoom(tokens.nextTokenValueSigned(), type);
  for (const ZRNameEnum edge : view->edges) {
    if (edge == EMPTY_NAME) break;
    if (const ZRValue length = tokens.nextTokenValueSigned(); length.isAbsoluteLength())
      type.setNamedItem(edge, length);
  }
  return type;
}

ZRValue ZRParser::parseExcelOpenParameters(const UnicodeString& text) {
  ZRValue link;
  for (Parameters parameters(Cut(text, '#').after); const auto parameter = parameters.next();) {
    const ZRNameEnum key = ZRNameTable::getBuiltinNameEnum(toLowerCase(parameter->key));
    if (key != NAME_SHEET && key != NAME_CHART) continue;
    if (const int index = integerOf(parameter->value); index >= 0) link.setNamedItem(key, index);
  }
  return link;
}

ZRValue ZRParser::parseUriFragmentParameters(const UnicodeString& text, bool lowerKeys) {
  const Cut uri(text, '#');
  if (!uri.found) return text;
  ZRValue link = uri.before.isEmpty() ? ZRValue() : ZRValue(uri.before);
  for (Parameters parameters(uri.after); const auto parameter = parameters.next();) {
    const UnicodeString key = ZRUri::unescape(parameter->key).trim();
    // Stored under the empty name, the value would take the place of the URI.
    if (key.isEmpty()) continue;
    link.setNamedItem(lowerKeys ? toLowerCase(key) : key, ZRUri::unescape(parameter->value).trim());
  }
  return link;
}

}  // namespace DAZodadeNS
