// A literal is first collected, so that no entity can end it, and then read again for its
// references. Most have none, and are done in one step.

#include "xml/parser/scanner.h"

namespace DAZodadeNS::markup {
namespace {

// For these kinds references stay as written, and neither a missing quote nor a missing end is
// reported.
bool standsForName(LiteralKind kind) {
  return kind == LiteralKind::HTML_ATTRIBUTE_NAME || kind == LiteralKind::INVALID_NAME;
}

}  // namespace

void Scanner::readLiteral(LiteralKind kind, std::u16string& text) {
  const int quote = input_.peek();
  // An invalid name keeps its quotes, which this short way would drop.
  if (isQuote(quote) && kind != LiteralKind::INVALID_NAME) {
    const char16_t* start = input_.ahead() + 1;
    // Stops at whatever needs more than copying: a reference, a '<' that may have to be reported,
    // or white space that becomes a space. Nothing is taken until the closing quote is found, so
    // the long way still starts at the opening one. For "a b" in quotes, three characters are
    // appended and five taken.
    const char16_t* stop = findFirstOf(start, quote, '&', '<', '\t', '\n', '\r');
    if (*stop == quote) {
      text.append(start, stop - start);
      input_.take(stop + 1 - input_.ahead());
      return;
    }
  }
  readUnusualLiteral(kind, quote, text);
}

std::u16string Scanner::readLiteral(LiteralKind kind) {
  std::u16string text;
  readLiteral(kind, text);
  return text;
}

void Scanner::readUnusualLiteral(LiteralKind kind, int quote, std::u16string& text) {
  const bool isQuoted = isQuote(quote);
  const bool isHtmlValue = kind == LiteralKind::ATTRIBUTE_VALUE && syntax_.isHtml();
  if (isQuoted)
    input_.pass(quote);
  else if (!standsForName(kind) && !isHtmlValue)
    report(ERR_XML_MISSING_QUOTE);

  // Taken after the opening quote, so that it belongs to the first character of the raw text.
  const Position start = input_.position();
  rawLiteral_.clear();
  const bool isClosed = isQuoted ? readQuoted(quote, rawLiteral_) : readUnquoted(kind, rawLiteral_);
  const std::u16string quoteText = isQuoted ? characterText(quote) : u"";
  if (!isClosed && !standsForName(kind)) report(ERR_XML_UNCLOSED_LITERAL, quoteText);

  if (kind == LiteralKind::INVALID_NAME) text += quoteText;
  // An unquoted HTML value keeps its kind, so a '<' in it is still reported.
  resolveLiteral(isHtmlValue && isQuoted ? LiteralKind::QUOTED_HTML_VALUE : kind, rawLiteral_,
                 start, text);
  if (kind == LiteralKind::INVALID_NAME && isClosed) text += quoteText;
}

bool Scanner::readQuoted(char16_t quote, std::u16string& raw) {
  for (;;) {
    // The run may stop short of the quote; any other character is kept and the loop goes on.
    raw += input_.takeRun(quote);
    const int c = input_.get();
    if (c == quote || c == kEnd) return c == quote;
    appendCharacter(raw, c);
  }
}

bool Scanner::readUnquoted(LiteralKind kind, std::u16string& raw) {
  const bool isName = kind == LiteralKind::HTML_ATTRIBUTE_NAME;
  for (int c = input_.peek(); c != kEnd; c = input_.peek()) {
    if (ZRChar::isWhitespace(c) || c == '>' || (isName && isQuote(c))) return true;
    // Within a value a '/' counts as text unless '>' follows: a/b/> gives "a/b". The character
    // that ends the literal stays unread.
    if (c == '/' && (isName || isLookingAt(u"/>"))) return true;
    appendCharacter(raw, input_.get());
  }
  return false;
}

void Scanner::resolveLiteral(LiteralKind kind, std::u16string_view raw, Position start,
                             std::u16string& text) {
  // Entity texts entered on the way are read by this same loop, so their own references and white
  // space are treated alike. A character from a numeric reference goes straight to the text: a
  // line feed written as one survives, while a plain one becomes a space.
  input_.enterLiteral(raw, start);
  for (;;) {
    text += input_.takeRun('&', '<', '\t', '\n', '\r');
    const int c = input_.get();
    if (c == kEnd) break;
    if (c == '<' && kind == LiteralKind::ATTRIBUTE_VALUE) report(ERR_XML_LESS_THAN_IN_VALUE);
    if (c == '&' && kind != LiteralKind::PLAIN && !standsForName(kind))
      resolveReference(kind, text);
    else
      appendCharacter(text, ZRChar::isWhitespace(c) ? ' ' : c);
  }
  input_.leaveLiteral();
}

void Scanner::resolveReference(LiteralKind kind, std::u16string& text) {
  const bool isInAttribute =
      kind == LiteralKind::ATTRIBUTE_VALUE || kind == LiteralKind::QUOTED_HTML_VALUE;
  const std::u16string_view name = readReference(text, isInAttribute);
  // The reference has already put its characters into the text, or had no usable name.
  if (name.empty()) return;
  // For an entity value, "&#65;&x;" becomes "A&x;".
  if (kind == LiteralKind::ENTITY_VALUE) {
    // It need not be defined before this entity is used.
    text.append(u"&").append(name).append(u";");
  } else if (const Replacement replacement = requireEntity(name); replacement.character) {
    // Appended without being read again, so it can neither start a reference nor be reported as a
    // '<'.
    text += replacement.character;
  } else {
    enterText(replacement);
  }
}

}  // namespace DAZodadeNS::markup
