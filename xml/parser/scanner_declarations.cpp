// The XML declaration of a document, and the text declaration of an external entity.

#include "dazodade/values/util.h"

#include "foundation/text.h"
#include "xml/parser/scanner.h"

namespace DAZodadeNS::markup {
namespace {

constexpr std::u16string_view kOpener = u"<?xml";
constexpr std::u16string_view kVersionLabel = u"<?xml version";

}  // namespace

// A first declaration makes no event, so event_ can still be START_DOCUMENT when a second one
// follows. The flag set in the last step is what catches that second one.
void Scanner::readXmlDeclaration() {
  if (event_ != ZRXmlParser::START_DOCUMENT || syntax_.evidence().document.hasXmlDeclaration)
    report(ERR_XML_MISPLACED_XML_DECL);
  if (!skipWhitespace()) report(ERR_XML_DECL_WHITESPACE_AFTER, kOpener);

  // True at first, since white space missing after the opener has just been reported. An encoding
  // that comes first in a DTD is thus not reported for the same gap again.
  bool isSeparated = true;
  std::u16string_view name = readName();
  // The name is a view that the next read invalidates, so it is fetched anew after each value.
  const auto readNextName = [&] {
    isSeparated = skipWhitespace();
    name = readName();
  };
  // A DTD, like any external entity, may leave the version out.
  if (subject_ == DOCUMENT || name != u"encoding") {
    if (name != u"version") report(ERR_XML_MISSING_VERSION);
    readVersion();
    readNextName();
  }
  if (name == u"encoding") {
    if (!isSeparated) report(ERR_XML_DECL_WHITESPACE_BEFORE, u"encoding=");
    const UnicodeString encoding = toUnicodeString(readPseudoAttribute(u"encoding"));
    // An encoding that would turn wide is refused before selectEncoding() is tried; either refusal
    // is reported as a conflict.
    if (input_.wouldTurnWide(encoding) || !input_.selectEncoding(encoding))
      report(ERR_XML_ENCODING_CONFLICT, toView(ZRUtil::getCanonicalEncoding(encoding)));
    readNextName();
  }
  if (name == u"standalone") {
    if (!isSeparated) report(ERR_XML_DECL_WHITESPACE_BEFORE, u"standalone=");
    const std::u16string value = readPseudoAttribute(u"standalone");
    if (value != u"yes" && value != u"no") report(ERR_XML_INVALID_STANDALONE);
    skipWhitespace();
  }
  readDeclarationEnd();
  // This rules out HTML as a guess from the public identifier or the root, but not HTML that the
  // host or the content type has set.
  syntax_.revise([](auto& evidence) { evidence.document.hasXmlDeclaration = true; });
}

void Scanner::readVersion() {
  const std::u16string version = readPseudoAttribute(kVersionLabel);
  if (version == u"1.0" || version == u"1.1")
    input_.setXml11(version == u"1.1");
  else
    report(ERR_XML_UNSUPPORTED_VERSION, version);
}

// Unlike readXmlDeclaration(), this discards the version and reports no conflict over the
// encoding.
void Scanner::readTextDeclaration() {
  const InputStack::Confinement confinement(input_);
  std::u16string start;
  // Reading one character more than the opener has tells "<?xml" from "<?xml-stylesheet": the
  // latter stops as "<?xml-", does not match, and goes back unread as content.
  while (start.size() <= kOpener.size() && input_.peek() != kEnd &&
         !ZRChar::isWhitespace(input_.peek()))
    appendCharacter(start, input_.get());
  if (start != kOpener || !skipWhitespace()) return input_.unread(start);

  std::u16string_view name = readName();
  if (name == u"version") {
    readPseudoAttribute(kVersionLabel);
    skipWhitespace();
    name = readName();
  }
  if (name == u"encoding") {
    const UnicodeString encoding = toUnicodeString(readPseudoAttribute(u"encoding"));
    if (!input_.wouldTurnWide(encoding)) input_.selectEncoding(encoding);
  }
  skipWhitespace();
  readDeclarationEnd();
}

std::u16string Scanner::readPseudoAttribute(std::u16string_view label) {
  skipWhitespace();
  if (!input_.accept(u'=')) report(ERR_XML_DECL_MISSING_EQUALS, label);
  skipWhitespace();
  return readLiteral(LiteralKind::PLAIN);
}

void Scanner::readDeclarationEnd() {
  // A missing '?' is reported alone; the '>' is not looked for after it.
  if (expect(u'?')) expect(u'>');
}

}  // namespace DAZodadeNS::markup
