// White space, names, comments and processing instructions.

#include "xml/parser/scanner.h"

#include "foundation/text.h"

namespace DAZodadeNS::markup {

void Scanner::reportUnexpected(int c) {
  report(ERR_XML_UNEXPECTED_CHARACTER, characterText(c));
}

bool Scanner::readWhitespace(std::u16string& text) {
  const size_t start = text.size();
  while (ZRChar::isWhitespace(input_.peek())) appendCharacter(text, input_.get());
  return text.size() > start;
}

// Consumes nothing, even on a match: what was accepted is pushed back. Looking for `DOCTYPE` at
// `DOCS` accepts `DOC` and then unreads it. Views of the input taken earlier are no longer valid.
bool Scanner::isLookingAt(std::u16string_view expected) {
  size_t matched = 0;
  while (matched < expected.size() && input_.accept(expected[matched])) ++matched;
  input_.unread(expected.substr(0, matched));
  return matched == expected.size();
}

// The result is a view of name_, which the next call overwrites; intern or copy it first.
std::u16string_view Scanner::readName() {
  name_.clear();
  int c = input_.peek();
  if (!ZRChar::isNCNameStartChar(c)) return {};
  for (; ZRChar::isNCNameChar(c); c = input_.peek()) {
    appendCharacter(name_, c);
    input_.pass(c);
  }
  return name_;
}

QName Scanner::readNewQName() {
  // Taken before readName() moves the cursor past these units.
  const Spelling spelling(input_.ahead());
  QName name;
  std::u16string_view text = readName();
  size_t length = text.size();
  if (!text.empty() && input_.accept(u':')) {
    if (!ZRChar::isNCNameStartChar(input_.peek())) {
      // For `a:1` both `a` and the colon go back, so an empty result means that nothing was
      // consumed.
      input_.unread(name_ + u':');
      return {};
    }
    name.prefix = names_.intern(text);
    text = readName();
    length += 1 + text.size();
  }
  name.localName = names_.intern(text);
  // Remembers the name only if the spelling covers exactly what was read. For `a:b:c` the spelling
  // has 5 units but only the 3 of `a:b` were read.
  if (length > 0 && length == spelling.length()) names_.remember(spelling, name);
  return name;
}

bool Scanner::readUntil(std::u16string_view closer, std::u16string& text) {
  const size_t start = text.size();
  for (;;) {
    text += input_.takeRun('>');
    const int c = input_.get();
    if (c == kEnd) return false;
    // `closer` leaves out the final `>`. The size check keeps characters that were in `text`
    // before the call from counting as part of it.
    if (c == '>' && text.size() - start >= closer.size() && text.ends_with(closer)) break;
    appendCharacter(text, c);
  }
  text.resize(text.size() - closer.size());
  return true;
}

void Scanner::readComment(std::u16string& text) {
  event_ = ZRXmlParser::COMMENT;
  for (;;) {
    text += input_.takeRun('-');
    const int c = input_.get();
    if (c == kEnd) return report(ERR_XML_UNCLOSED_COMMENT);
    // A lone hyphen, as in `a-b`, is content and is appended below.
    if (c == '-' && input_.accept(u'-')) {
      if (input_.get() == '>') return;
      report(ERR_XML_HYPHENS_IN_COMMENT);
    }
    appendCharacter(text, c);
  }
}

bool Scanner::readProcessingInstruction(std::u16string& text) {
  // Copied, since reading on may overwrite name_.
  const std::u16string target(readName());
  if (target == u"xml") {
    readXmlDeclaration();
    return false;
  }
  event_ = ZRXmlParser::PROCESSING_INSTRUCTION;
  if (equalsIgnoringAsciiCase(target, u"xml")) report(ERR_XML_RESERVED_PI_TARGET, target);
  text += target;
  const int separator = input_.get();
  // `<?t?>` ends here, with the target alone as its text.
  if (separator == '?' && input_.accept(u'>')) return true;
  if (!ZRChar::isWhitespace(separator)) report(ERR_XML_PI_TARGET_NOT_SEPARATED, target);
  if (separator != kEnd) appendCharacter(text, separator);
  if (!readUntil(u"?", text)) report(ERR_XML_UNCLOSED_PI);
  return true;
}

}  // namespace DAZodadeNS::markup
