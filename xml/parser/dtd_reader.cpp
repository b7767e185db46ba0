/*
 * Reads the DOCTYPE and external DTDs, and enters the entities that they declare in the scanner's
 * table. Both entry points lead to readDeclaration(), which counts angle brackets and copies
 * characters to text_. After each one, readInside() looks at the tail of text_ to tell whether a
 * comment, an entity declaration or the like has begun, so its opening characters must have
 * reached text_. Parameter entities are put on the input stack and read back by the same loops. A
 * report may return, so the code after it has to cope with what was missing.
 */
#include "xml/parser/dtd_reader.h"

#include "foundation/text.h"

namespace DAZodadeNS::markup {
namespace {

// Takes `suffix`, and the white space after it, off the end of `text`.
bool stripSuffix(std::u16string_view& text, std::u16string_view suffix) {
  while (!text.empty() && ZRChar::isWhitespace(text.back())) text.remove_suffix(1);
  // Even on false, `text` has lost its trailing white space.
  if (!text.ends_with(suffix)) return false;
  text.remove_suffix(suffix.size());
  return true;
}

}  // namespace

Doctype DtdReader::readDoctype() {
  if (!scanner_.skipWhitespace()) scanner_.report(ERR_XML_MISSING_WHITESPACE, u"<!DOCTYPE");
  const std::u16string rootName = scanner_.readQName().toText();
  if (rootName.empty()) scanner_.report(ERR_XML_INVALID_DOCTYPE_NAME);

  Doctype doctype = {.namesHtml = equalsIgnoringAsciiCase(rootName, u"html")};
  // White space is required only before an identifier: "<!DOCTYPE a>" and "<!DOCTYPE a[" do
  // without.
  const bool isSeparated = scanner_.skipWhitespace();
  if (input_.peek() != '[' && input_.peek() != '>') {
    const std::u16string context = u"<!DOCTYPE " + rootName;
    if (!isSeparated) scanner_.report(ERR_XML_MISSING_WHITESPACE, context);
    readDoctypeIdentifiers(context, doctype);
  }
  // The '<' of the DOCTYPE itself is the one to be matched, so this runs through the internal
  // subset as well.
  readDeclaration();
  return doctype;
}

void DtdReader::readDoctypeIdentifiers(const std::u16string& context, Doctype& doctype) {
  const std::u16string keyword(scanner_.readName());
  const auto keywordIs = [&](std::u16string_view word) {
    return doctype.namesHtml ? equalsIgnoringAsciiCase(keyword, word) : keyword == word;
  };
  if (!keywordIs(u"PUBLIC") && !keywordIs(u"SYSTEM"))
    scanner_.report(ERR_XML_MISSING_EXTERNAL_ID, context);
  if (!scanner_.skipWhitespace())
    scanner_.report(ERR_XML_MISSING_WHITESPACE, context + u" " + keyword);

  if (keywordIs(u"PUBLIC")) {
    doctype.publicId =
        readIdentifier(LiteralKind::PLAIN, ERR_XML_MISSING_PUBLIC_ID, context + u" PUBLIC");
    if (input_.peek() != '>' && !scanner_.skipWhitespace())
      scanner_.report(ERR_XML_MISSING_WHITESPACE,
                      context + u" PUBLIC \"" + doctype.publicId + u"\"");
    // After PUBLIC the system literal may be left out. A '[' or '>' that stands here is left for
    // readDeclaration().
    if (!isQuote(input_.peek())) return;
  }
  // What stands where the quoted literal should be is read, but is no address.
  const bool isQuoted = isQuote(input_.peek());
  std::u16string literal =
      readIdentifier(LiteralKind::PLAIN, ERR_XML_MISSING_SYSTEM_ID, context + u" SYSTEM|PUBLIC");
  // Without a literal this stays nullopt, which differs from an empty literal.
  if (isQuoted) doctype.systemLiteral = std::move(literal);
}

void DtdReader::readExternalSubset() {
  isExternalSubset_ = true;
  input_.start();
  for (;;) {
    const int c = input_.get();
    // A '&' or a tag ends the DTD, and the rest of the input is left unread.
    if (c == kEnd || c == '&' || (c == '<' && !readMarkupOfExternalSubset())) return;
    if (c == '<') continue;
    // From here on an XML declaration is out of place.
    scanner_.setEvent(ZRXmlParser::TEXT);
    if (c != '%') continue;
    const std::u16string name(scanner_.readName());
    // This only puts the replacement on the input; the next rounds of the loop read the
    // declarations in it. A name without its ';' is dropped.
    if (input_.accept(u';')) expandParameterEntity(name);
  }
}

// After the "<". False for a tag, which ends the DTD.
bool DtdReader::readMarkupOfExternalSubset() {
  // Starts each piece of markup afresh. The "<!" has to be put back because readInside() looks for
  // openers such as "<!--" and "<!ENTITY", while those two characters are consumed here.
  text_ = u"<!";
  if (input_.accept(u'?')) {
    scanner_.readProcessingInstruction(text_);
    return true;
  }
  if (!input_.accept(u'!')) return false;
  scanner_.setEvent(ZRXmlParser::DOCDECL);
  readDeclaration();
  return true;
}

// Up to the '>' that matches a '<' which has been read.
void DtdReader::readDeclaration() {
  // In "[<!ENTITY b "c">]>" the '<' raises the depth to 2, readEntityDeclaration() stops before
  // the first '>', which lowers it to 1, and the last '>' makes it 0. That last one is not copied
  // to text_.
  for (size_t depth = 1;;) {
    const int c = input_.get();
    if (c == kEnd) return scanner_.report(ERR_XML_UNCLOSED_DECLARATION, u"DOCTYPE");
    if (c == '<') ++depth;
    if (c == '>' && --depth == 0) return;
    if (c == '%') {
      expandParameterEntity(scanner_.readEntityName(u'%'));
    } else {
      // This must come before readInside(), which expects the latest character at the end of
      // text_.
      appendCharacter(text_, c);
      readInside(c);
    }
  }
}

// If the latest character has opened something in which angle brackets do not count, reads that up
// to its own '>'.
void DtdReader::readInside(int opener) {
  // A comment is taken whole as soon as its "<!--" is complete, so an apostrophe in it never gets
  // here to open a quotation.
  if (isQuote(opener))
    copyQuoted(opener);
  else if (opener == '-' && text_.ends_with(u"<!--"))
    copyUpToClosingBracket(u"--");
  else if (opener == '?' && text_.ends_with(u"<?"))
    copyUpToClosingBracket(u"?");
  else if (opener == 'Y' && text_.ends_with(u"<!ENTITY"))
    readEntityDeclaration();
  else if (opener == '[' && opensIgnoredSection())
    skipIgnoredSection();
}

void DtdReader::copyQuoted(char16_t quote) {
  if (scanner_.readQuoted(quote, text_)) text_ += quote;
}

void DtdReader::copyUpToClosingBracket(std::u16string_view closer) {
  for (;;) {
    text_ += input_.takeRun('>');
    const int c = input_.peek();
    // The '>' stays on the input, as readDeclaration() still has to count it against the '<'. In
    // "<!-- a > b -->" the first '>' has no "--" before it and is copied.
    if (c == kEnd || (c == '>' && text_.ends_with(closer))) return;
    appendCharacter(text_, input_.get());
  }
}

// Matches from the right, with white space allowed between the parts. As text_ holds replaced
// text, "<![%draft;[" also matches if the entity's text is "IGNORE".
bool DtdReader::opensIgnoredSection() const {
  std::u16string_view before = text_;
  return isExternalSubset_ && stripSuffix(before, u"[") && stripSuffix(before, u"IGNORE") &&
         stripSuffix(before, u"<![");
}

void DtdReader::skipIgnoredSection() {
  for (size_t depth = 1; depth > 0;) {
    input_.takeRun('<', ']');
    const int c = input_.get();
    if (c == kEnd) return;
    // Nested sections count whatever their keyword: in "<![IGNORE[ <![INCLUDE[ a ]]> b ]]>" the
    // depth goes 1, 2, 1, 0, and all of it is skipped.
    if (c == '<' && input_.accept(u'!') && input_.accept(u'[')) ++depth;
    if (c == ']' && scanner_.isLookingAt(u"]>")) --depth;
  }
}

void DtdReader::expandParameterEntity(std::u16string_view name) {
  const auto replacement = scanner_.lookupEntity(EntityKind::PARAMETER, name);
  if (!replacement) {
    // In an external subset an undeclared parameter entity is passed over in silence.
    if (!isExternalSubset_) scanner_.report(ERR_XML_RECOVERABLE_PARAMETER_ENTITY, name);
  } else if (!replacement->isExternal()) {
    scanner_.enterText(*replacement);
  } else if (input_.admit(*replacement->declared)) {
    try {
      scanner_.enterResource(*replacement->declared);
    } catch (const ZRError&) {
      // With this option, a resource that fails to load counts as an empty entity.
      if (!scanner_.isOn(ZRXmlParser::IGNORE_UNDEFINED_ENTITIES)) throw;
    }
  }
}

void DtdReader::readEntityDeclaration() {
  copyRequiredWhitespace(u"<!ENTITY");
  EntityKind kind = EntityKind::GENERAL;
  if (input_.accept(u'%')) {
    kind = EntityKind::PARAMETER;
    text_ += u'%';
    copyRequiredWhitespace(u"<!ENTITY %");
  }
  const std::u16string name = copyName();
  if (name.empty()) scanner_.report(ERR_XML_MISSING_ENTITY_NAME, u"<!ENTITY ");
  const std::u16string context = u"<!ENTITY " + name;
  copyRequiredWhitespace(context);

  // A quotation mark here means that the value itself follows; anything else has to be PUBLIC or
  // SYSTEM.
  const bool isExternal = !isQuote(input_.peek());
  const Entity entity = {.text = isExternal ? readEntityIdentifiers(context) : readEntityValue(),
                         .isExternal = isExternal,
                         .base = isExternal ? input_.baseUri() : UnicodeString()};
  scanner_.entities().declare(kind, name, entity);
  if (isExternal && kind == EntityKind::GENERAL)
    readNotation(context + u" ... \"" + entity.text + u"\"");

  scanner_.readWhitespace(text_);
  // The '>' is left for readDeclaration(). If something else stands here, one character is taken
  // and reported, and readDeclaration() goes on from there.
  if (input_.peek() == '>') return;
  const int c = input_.get();
  scanner_.reportUnexpected(c);
  if (c != kEnd) appendCharacter(text_, c);
}

std::u16string DtdReader::readEntityValue() {
  const auto quote = static_cast<char16_t>(input_.get());
  std::u16string raw;
  // The internal subset of a document may not refer to parameter entities inside a declaration.
  const bool includesEntities = isExternalSubset_ || input_.isInResource();
  const bool isClosed =
      includesEntities ? readQuotedIncludingEntities(quote, raw) : scanner_.readQuoted(quote, raw);
  // The text gets the value as it was read, while the table gets it with its references resolved.
  // `isClosed` serves as a count: no closing quote is added if there was none.
  text_.append(1, quote).append(raw).append(isClosed, quote);
  if (!isClosed) scanner_.report(ERR_XML_UNCLOSED_DECLARATION, u"ENTITY");
  std::u16string value;
  scanner_.resolveLiteral(LiteralKind::ENTITY_VALUE, raw, input_.position(), value);
  return value;
}

// The text of each parameter entity that the value refers to is read in its place, and a quotation
// mark in it is just a character (XML 1.0, section 4.4.5). Its declarations are thus made where the
// entity that it defines is used.
bool DtdReader::readQuotedIncludingEntities(char16_t quote, std::u16string& raw) {
  // A quotation mark closes the value only when no entity opened since this point is still being
  // read. If "%a;" stands for x"y, that mark is copied. Fewer open entities than here means that
  // the one in which the value began has ended.
  const size_t outside = input_.openEntities();
  for (;;) {
    raw += input_.takeRun(quote, '%');
    const int c = input_.get();
    if (c == kEnd || (c == quote && input_.openEntities() <= outside)) return c == quote;
    if (c == '%')
      includeParameterEntity(raw);
    else
      appendCharacter(raw, c);
  }
}

// After the '%'. What is no reference to a declared entity stays as it is written, as it does in a
// value that includes none.
void DtdReader::includeParameterEntity(std::u16string& raw) {
  const std::u16string name(scanner_.readName());
  // For "50% off" the name is empty and a lone "%" is kept. The ';' is taken only after a name,
  // and put back below if the entity is undeclared.
  const bool isReference = !name.empty() && input_.accept(u';');
  if (isReference && scanner_.lookupEntity(EntityKind::PARAMETER, name))
    return expandParameterEntity(name);
  raw.append(u"%").append(name).append(isReference ? u";" : u"");
}

// Returns the system literal.
std::u16string DtdReader::readEntityIdentifiers(const std::u16string& context) {
  const std::u16string keyword = copyName();
  if (keyword != u"PUBLIC" && keyword != u"SYSTEM")
    scanner_.report(ERR_XML_MISSING_EXTERNAL_ID, context);
  copyRequiredWhitespace(context + u" " + keyword);
  // Unlike in a DOCTYPE, a system literal must follow the public one, which is used only in error
  // messages.
  if (keyword == u"PUBLIC") {
    const std::u16string publicId =
        readIdentifier(LiteralKind::ENTITY_VALUE, ERR_XML_MISSING_PUBLIC_ID, context + u" PUBLIC");
    copyRequiredWhitespace(context + u" PUBLIC\"" + publicId + u"\"");
  }
  return readIdentifier(LiteralKind::PLAIN, ERR_XML_MISSING_SYSTEM_ID, context + u" SYSTEM|PUBLIC");
}

void DtdReader::readNotation(const std::u16string& context) {
  scanner_.readWhitespace(text_);
  // No NDATA follows.
  if (input_.peek() == '>') return;
  if (copyName() != u"NDATA") scanner_.report(ERR_XML_MISSING_NDATA, context);
  copyRequiredWhitespace(context + u" NDATA");
  copyName();
}

std::u16string DtdReader::copyName() {
  std::u16string name(scanner_.readName());
  text_ += name;
  return name;
}

void DtdReader::copyRequiredWhitespace(std::u16string_view context) {
  if (!scanner_.readWhitespace(text_)) scanner_.report(ERR_XML_MISSING_WHITESPACE, context);
}

std::u16string DtdReader::readIdentifier(LiteralKind kind, ZRXmlErrorCode ifMissing,
                                         std::u16string_view context) {
  // The literal is read even after a report, so that the caller gets past whatever stands in its
  // place.
  if (!isQuote(input_.peek())) scanner_.report(ifMissing, context);
  return scanner_.readLiteral(kind);
}

}  // namespace DAZodadeNS::markup
