/*
 * Turns the input into events, one for each pull. classify() looks at the next characters,
 * consumes the opening ones and keeps the result in upcoming_; readToken() uses it up and reads
 * the token. nextToken() returns each event as it comes, while next() gathers character data
 * across references, CDATA sections and comments into one text. In HTML, text may first bring
 * about html and body elements: it is then put back and read again inside them.
 */
#include "xml/parser/token_reader.h"

#include "foundation/text.h"
#include "xml/parser/dtd_reader.h"

namespace DAZodadeNS::markup {
namespace {

using enum ZRXmlParser::EventType;

// "U+0041 (A)"
std::u16string describeCharacter(int c) {
  constexpr size_t kFewestDigits = 4;
  return u"U+" + hexText(c == kEnd ? kSentinel : c, kFewestDigits) + u" (" + characterText(c) +
         u")";
}

}  // namespace

void TokenReader::reset() {
  // A token left from before would make classify() skip looking at the input.
  upcoming_ = Token::UNKNOWN;
  clearText();
}

inline void TokenReader::clearText() {
  text_.clear();
  textInPlace_ = {};
  entityName_ = {};
}

inline bool TokenReader::isInRawText() const {
  // Style and script are raw in HTML and XHTML only; in other XML these names mean nothing
  // special.
  const ZRNameEnum element = elements_.scopes().getElementLocalName();
  return (element == NAME_STYLE || element == NAME_SCRIPT) &&
         (isHtml() || scanner_.syntax().isXhtml());
}

// Where text is just text: it is no error, implies no element and ends at any tag.
inline bool TokenReader::isInOrdinaryContent() const {
  return depth() > (isHtml() ? 1 : 0) && !isInRawText();
}

// Leaves the current event behind. False if that has brought the next one about.
inline bool TokenReader::beginPull() {
  clearText();
  const ZRXmlParser::EventType event = scanner_.event();
  // The scope of an ended element is left only now, so that it can still be asked about while
  // END_TAG is the current event.
  if (event == END_TAG) {
    elements_.scopes().popScope();
  } else if (event == START_TAG && elements_.isEmptyTag()) {
    scanner_.setEvent(END_TAG);
    return false;
  } else if (event == START_DOCUMENT) {
    input_.start();
  }
  return true;
}

void TokenReader::nextToken() {
  if (!beginPull()) return;
  while (!readToken()) continue;
}

void TokenReader::next() {
  if (!beginPull() || takeTextInPlace()) return;
  for (;;) {
    const size_t start = text_.size();
    const bool isEvent = readToken();
    // This relies on the order of the event types: those before TEXT are complete and are never
    // joined to text.
    if (isEvent && scanner_.event() < TEXT) return;
    // Text gathered earlier keeps the event a TEXT even if the latest token was dropped.
    if ((isEvent && joinToText(start)) || !text_.empty()) {
      scanner_.setEvent(TEXT);
      // This relies on the order of Token: from START_TAG on, a token ends the text. It stays in
      // upcoming_ for the next pull.
      if (classify() >= Token::START_TAG) return;
    }
  }
}

// The short way for text such as the "hi" in "hi</b>", which is taken as it lies in the input and
// not copied to text_. A reference, a ']' or a '<' that opens neither an end tag nor a letter's
// tag needs the full loop, since the text may go on or need a check.
inline bool TokenReader::takeTextInPlace() {
  const char16_t* start = input_.ahead();
  if (*start == u'<' || upcoming_ != Token::UNKNOWN || !isInOrdinaryContent()) return false;
  const char16_t* stop = findFirstOf(start, '<', '&', ']');
  if (stop[0] != u'<' || (stop[1] != u'/' && !ZRChar::isAsciiLetter(stop[1]))) return false;
  scanner_.setEvent(TEXT);
  textInPlace_ = input_.take(stop - start);
  classify();
  return true;
}

// Whether the token that has been read, whose text begins at `start`, is character data. If not,
// its text is dropped.
bool TokenReader::joinToText(size_t start) {
  const ZRXmlParser::EventType event = scanner_.event();
  if (event == TEXT || event == CDSECT) return true;
  if (event == ENTITY_REF) {
    // Without a name, the characters are already in the text. With one, the replacement is read by
    // later rounds of next(), unless it was a single character.
    if (entityName_.empty()) return true;
    expandEntity();
  } else if (event == COMMENT && isInRawText()) {
    // In raw text a comment belongs to the text, so the delimiters that were consumed are put back
    // around it.
    text_.insert(start, u"<!--").append(u"-->");
    return true;
  } else {
    // With "a" gathered and a comment "x" read, the start is 1 and "a" remains.
    text_.resize(start);
  }
  return false;
}

void TokenReader::expandEntity() {
  const Replacement replacement = scanner_.requireEntity(entityName_);
  // Elsewhere the character goes through the input, so that readText() can check it or let it
  // imply an element.
  if (replacement.character && isInOrdinaryContent())
    text_ += replacement.character;
  else
    scanner_.enterEntity(replacement);
}

inline TokenReader::Token TokenReader::classify() {
  // Asking again must not look at the input, whose "<" or "&" has already been consumed.
  if (upcoming_ != Token::UNKNOWN) return upcoming_;
  const int c = input_.peek();
  if (c == '<') {
    input_.pass(c);
    return upcoming_ = isInRawText() && !isMarkupInRawText() ? backToText() : classifyMarkup();
  }
  if (c == '&' && !(isHtml() && isInRawText())) {
    input_.pass(c);
    return upcoming_ = Token::REFERENCE;
  }
  return upcoming_ = c == kEnd ? Token::END : Token::TEXT;
}

inline TokenReader::Token TokenReader::classifyMarkup() {
  const int c = input_.peek();
  // In HTML the '<' of "a < b" is text, since no name starts after it. In XML it still counts as a
  // start tag.
  if (c != '/' && c != '!' && c != '?')
    return isHtml() && !ZRChar::isNCNameStartChar(c) ? backToText() : Token::START_TAG;
  input_.pass(c);
  if (c == '/') return Token::END_TAG;
  return c == '!' ? Token::DECLARATION : Token::INSTRUCTION;
}

bool TokenReader::isMarkupInRawText() {
  // HTML raw text ends only at its end tag; XHTML still knows comments and CDATA sections there.
  return elements_.isAtEndTag() ||
         (!isHtml() && (scanner_.isLookingAt(u"!--") || scanner_.isLookingAt(u"![CDATA[")));
}

// The "<" that has been read opens no markup.
TokenReader::Token TokenReader::backToText() {
  input_.unread(u"<");
  return Token::TEXT;
}

// False if what has been read makes no event.
bool TokenReader::readToken() {
  const Token token = classify();
  // Cleared before the switch, because the cases below may set the token that comes next.
  upcoming_ = Token::UNKNOWN;
  switch (token) {
    case Token::START_TAG: return settle(elements_.readStartTag(), token);
    case Token::END_TAG: return settle(elements_.readEndTag(), token);
    case Token::TEXT: return readText();
    case Token::INSTRUCTION: return scanner_.readProcessingInstruction(text_);
    case Token::DECLARATION: return readDeclaration();
    case Token::REFERENCE:
      if (referenceImpliesElement()) return false;
      readReference();
      break;
    case Token::IMPLIED_TAG:
      // Text at the top of a page thus takes three steps: html is implied, then body, then the
      // text itself is read. For a reference, afterImpliedTag_ keeps the "&" that was consumed
      // from being lost.
      elements_.implyElement(depth() == 0 ? NAME_HTML : NAME_BODY);
      upcoming_ = std::exchange(afterImpliedTag_, Token::TEXT);
      break;
    default: readEnd();
  }
  return true;
}

void TokenReader::readReference() {
  scanner_.setEvent(ENTITY_REF);
  entityName_ = {};  // A callback may ask for it meanwhile.
  const size_t start = text_.size();
  entityName_ = scanner_.readReference(text_, false);
  // The character it gives is text, which has no place at the top of a document.
  if (entityName_.empty() && start < text_.size() && depth() == 0) {
    UChar32 c = 0;
    // Reads a whole code point, so that a surrogate pair is described as one character.
    U16_GET(text_.data(), 0, start, text_.size(), c);
    scanner_.report(ERR_XML_TOP_LEVEL_TEXT, describeCharacter(c));
  }
}

bool TokenReader::settle(ElementReader::Outcome outcome, Token tag) {
  // The opening characters of the tag are consumed, so the token is kept for the next readToken()
  // to resume with it.
  if (outcome == ElementReader::TAG_WAITS) upcoming_ = tag;
  return outcome != ElementReader::TAG_DROPPED;
}

void TokenReader::readEnd() {
  if (depth() > 0) {
    // Gives one END_TAG for each pull. beginPull() then leaves that element, and the end of the
    // input is met again until none is open.
    if (isHtml()) return scanner_.setEvent(END_TAG);
    scanner_.report(ERR_XML_MISSING_END_TAG);
  }
  scanner_.setEvent(END_DOCUMENT);
  if (autoClose_) input_.close();
}

bool TokenReader::readText() {
  scanner_.setEvent(TEXT);
  const size_t start = text_.size();
  const bool isTopLevel = depth() == 0;
  const int stop = readCharacterData();
  // Inside an element that implies nothing, the text needs no further check.
  if (!isTopLevel && !textImpliesElement()) return true;

  const std::u16string_view text = std::u16string_view(text_).substr(start);
  if (isAllWhitespace(text)) {
    if (isTopLevel) scanner_.setEvent(IGNORABLE_WHITESPACE);
  } else if (textImpliesElement()) {
    // The text is read again inside the implied element. White space gathered before it is
    // dropped, or next() would return it as a text ahead of the tag.
    input_.unread(text);
    text_.resize(start);
    if (isAllWhitespace(text_)) text_.clear();
    upcoming_ = Token::IMPLIED_TAG;
    return false;
  } else {
    scanner_.report(ERR_XML_TOP_LEVEL_TEXT, describeCharacter(stop));
  }
  return true;
}

bool TokenReader::textImpliesElement() const {
  if (!isHtml() || !scanner_.syntax().evidence().document.doctypeNamesHtml) return false;
  // Once there has been a root, later text cannot imply a second one.
  if (depth() == 0) return !elements_.hasRoot();
  return depth() == 1 && elements_.scopes().getElementLocalName() == NAME_HTML;
}

// A reference is text too: outside all elements it would be read without the entities that the
// root brings, and directly inside html it belongs to the body, as the text around it does, unless
// it is white space, which may stand before the head.
bool TokenReader::referenceImpliesElement() {
  if (!textImpliesElement() || (depth() > 0 && scanner_.isLookingAtWhitespaceReference()))
    return false;
  if (isAllWhitespace(text_)) text_.clear();
  upcoming_ = Token::IMPLIED_TAG;
  afterImpliedTag_ = Token::REFERENCE;
  return true;
}

// Returns the character that has ended it, which stays unread.
int TokenReader::readCharacterData() {
  const bool isRaw = isInRawText();
  const bool hasReferences = !(isRaw && isHtml());
  // HTML text before the root is let through, since readText() decides whether it implies an
  // element.
  const bool isForbidden = depth() == 0 && (!isHtml() || elements_.hasRoot());
  // The first character is known to be text, whatever it is.
  for (int c = input_.peek(); c != kEnd;) {
    // Taken without a test: after backToText() it is a '<', and stopping at it would read nothing
    // and never get on.
    input_.pass(c);
    appendCharacter(text_, c);
    // Runs stop at each ']', so that every one is checked for the "]]>" that text must not
    // contain.
    if (c == ']' && !isRaw && scanner_.isLookingAt(u"]>"))
      scanner_.report(ERR_XML_CDATA_END_IN_TEXT);
    // Where text is forbidden, characters are taken singly, so that each one but white space is
    // reported.
    if (!isForbidden)
      text_ += input_.takeRun('<', '&', ']');
    else if (!ZRChar::isWhitespace(c))
      scanner_.report(ERR_XML_TOP_LEVEL_TEXT, describeCharacter(c));
    c = input_.peek();
    if (c == '<' || (c == '&' && hasReferences)) return c;
  }
  return kEnd;
}

// After the "<!".
bool TokenReader::readDeclaration() {
  if (input_.accept(u'[')) return readMarkedSection();
  if (input_.accept(u'-')) {
    const bool isComment = input_.get() == '-';
    if (isComment)
      scanner_.readComment(text_);
    else
      scanner_.report(ERR_XML_INVALID_COMMENT_START);
    return isComment;
  }
  // Copied, because namesHtmlNext() reads another name and would invalidate the view.
  const std::u16string name(scanner_.readName());
  // Capitals are accepted for any document type, other spellings only before "html": "doctype
  // html" passes, "doctype svg" is unknown.
  if (name == u"DOCTYPE" || (equalsIgnoringAsciiCase(name, u"DOCTYPE") && namesHtmlNext())) {
    readDoctype();
    return true;
  }
  scanner_.report(ERR_XML_UNKNOWN_DECLARATION, name.empty() ? characterText(input_.peek()) : name);
  return false;
}

// After the "<![". Anything but a CDATA section is skipped.
bool TokenReader::readMarkedSection() {
  if (scanner_.readName() == u"CDATA") {
    if (input_.get() == '[') {
      // In raw text the section is ordinary text. One that is not closed is reported and still
      // makes an event with what was read.
      scanner_.setEvent(isInRawText() ? TEXT : CDSECT);
      if (!scanner_.readUntil(u"]]", text_)) scanner_.report(ERR_XML_UNCLOSED_CDATA);
      return true;
    }
    scanner_.report(ERR_XML_INVALID_CDATA_START);
  }
  std::u16string skipped;
  if (!scanner_.readUntil(u"]", skipped)) scanner_.report(ERR_XML_UNCLOSED_CDATA);
  return false;
}

bool TokenReader::namesHtmlNext() {
  std::u16string seen;
  if (!scanner_.readWhitespace(seen)) return false;
  const std::u16string_view name = scanner_.readName();
  // The colon rules out a prefix, as in "html:x".
  const bool isHtmlName = equalsIgnoringAsciiCase(name, u"html") && input_.peek() != ':';
  // The white space and the name go back together, for the DTD reader to read them again.
  input_.unread(seen.append(name));
  return isHtmlName;
}

void TokenReader::readDoctype() {
  // Set before any report, since the error reporter refers to the current event.
  scanner_.setEvent(DOCDECL);
  if (elements_.hasRoot()) scanner_.report(ERR_XML_MISPLACED_DOCTYPE);
  if (elements_.hasDoctype()) scanner_.report(ERR_XML_SECOND_DOCTYPE);
  elements_.noteDoctype();

  DtdReader reader(scanner_);
  const Doctype doctype = reader.readDoctype();
  text_ += reader.text();
  if (doctype.isSvg()) elements_.declareSvgNamespaces();
  if (!scanner_.isOn(ZRXmlParser::IGNORE_EXTERNAL_DTD)) loadExternalSubset(scanner_, doctype);
  // Comes last, so the DTD is read under the syntax decided before it. The spaces in " HTML "
  // matter: "-//W3C//DTD HTML 4.01//EN" matches, an identifier with "XHTML" does not.
  scanner_.syntax().revise([&](auto& evidence) {
    evidence.document.doctypeNamesHtml = doctype.namesHtml;
    evidence.document.hasHtmlPublicId = doctype.publicId.find(u" HTML ") != std::u16string::npos;
  });
}

}  // namespace DAZodadeNS::markup
