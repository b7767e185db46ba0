/*
 * Reads what follows an "&" and finds what it stands for. readReference() either appends
 * characters to the caller's text or returns an entity name, which lives in entityName_ until the
 * next reference. The caller then looks the name up with requireEntity() and has the replacement
 * read as input through enterText() or enterEntity(). HTML turns a reference it cannot resolve
 * back into text, where XML reports it.
 */
#include <algorithm>
#include <limits>

#include "xml/parser/scanner.h"

namespace DAZodadeNS::markup {
namespace {

// The first value past the last code point, 0x10FFFF. Larger numbers are held at it.
constexpr int kBeyondUnicode = 0x110000;
constexpr int kReplacementCharacter = 0xFFFD;
constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;

// Null if there is no digit.
std::optional<int> readDigits(InputStack& input, int base, std::u16string& spelling) {
  const auto isDigit = base == kHexadecimal ? ZRChar::isHexDigit : ZRChar::isAsciiDigit;
  std::optional<int> value;
  for (int c = input.peek(); isDigit(c); c = input.peek()) {
    // Capped at each digit, so that a long number cannot overflow: the largest step is 0x110000 *
    // 16 + 15, which fits in an int. For "41" in hexadecimal, 4 is followed by 4 * 16 + 1 = 65.
    value = std::min(value.value_or(0) * base + ZRChar::hex2dig(c), kBeyondUnicode);
    appendCharacter(spelling, input.get());
  }
  return value;
}

}  // namespace

std::u16string_view Scanner::readReference(std::u16string& text, bool isInAttribute) {
  if (!input_.accept(u'#'))
    return syntax_.isHtml() ? readHtmlEntityName(text, isInAttribute) : readEntityName(u'&');
  // An empty result tells the caller that there is no entity to look up.
  readCharacterReference(text);
  return {};
}

void Scanner::readCharacterReference(std::u16string& text) {
  const bool isHtml = syntax_.isHtml();
  std::u16string spelling;
  const int marker = input_.peek();
  const bool isHexadecimal = marker == 'x' || (isHtml && marker == 'X');
  if (isHexadecimal) appendCharacter(spelling, input_.get());
  const std::optional<int> value =
      readDigits(input_, isHexadecimal ? kHexadecimal : kDecimal, spelling);

  // Without digits, HTML has no reference here: "&#xg" gives the text "&#x", and the "g" is still
  // to be read.
  if (isHtml && !value) {
    text.append(u"&#").append(spelling);
    return;
  }
  // The accept() also serves HTML, where it takes a ';' if there is one and its absence is no
  // error. In XML the character found instead is consumed and shown in the error.
  if (!(value && input_.accept(u';')) && !isHtml) {
    const int stop = input_.get();
    appendCharacter(spelling, stop);
    report(ZRChar::isWhitespace(stop) ? ERR_XML_WHITESPACE_IN_CHAR_REFERENCE
                                      : ERR_XML_INVALID_CHAR_REFERENCE,
           spelling);
  }
  // A browser reads the references to 128 to 159 as bytes of windows-1252, as a page typed them.
  const int written = value.value_or(0);
  // So "&#150;" gives U+2013, an en dash.
  const bool isByte = isHtml && written <= std::numeric_limits<uint8_t>::max();
  const int c = isByte ? fromWindows1252(uint8_t(written)) : written;
  if (!ZRChar::isValidChar(c)) report(ERR_XML_REFERENCE_TO_NON_CHARACTER, spelling);
  // Zero, surrogates such as 0xD800 and numbers held at the cap cannot be stored as text, and
  // become U+FFFD.
  const bool fitsInText = c > 0 && c < kBeyondUnicode && !U_IS_SURROGATE(c);
  appendCharacter(text, fitsInText ? c : kReplacementCharacter);
}

// Whatever is consumed must also go into the spelling, since that is what is put back at the end.
// The ';' is only peeked at, and only a named reference needs it.
bool Scanner::isLookingAtWhitespaceReference() {
  std::u16string spelling;
  bool isWhitespace = false;
  if (input_.accept(u'#')) {
    spelling = u"#";
    const int marker = input_.peek();
    const bool isHexadecimal = marker == 'x' || marker == 'X';
    if (isHexadecimal) appendCharacter(spelling, input_.get());
    const std::optional<int> value =
        readDigits(input_, isHexadecimal ? kHexadecimal : kDecimal, spelling);
    isWhitespace = value && ZRChar::isWhitespace(*value);
  } else {
    spelling = readName();
    const std::optional<Replacement> replacement = entities_.find(EntityKind::GENERAL, spelling);
    isWhitespace = input_.peek() == ';' && replacement && !replacement->isExternal() &&
                   !replacement->text.empty() && isAllWhitespace(replacement->text);
  }
  input_.unread(spelling);
  return isWhitespace;
}

std::u16string_view Scanner::readEntityName(char16_t sigil) {
  entityName_ = readName();
  if (entityName_.empty()) report(ERR_XML_EMPTY_ENTITY_NAME);
  // The character after the name is consumed even if it is no ';'. If the report returns, the name
  // is still used.
  if (const int c = input_.get(); c != ';')
    report(ERR_XML_INVALID_ENTITY_REFERENCE, sigil + entityName_ + characterText(c));
  return entityName_;
}

// A reference without its ';' names one of the legacy entities, the longest that it begins with;
// the rest of its name is text. In an attribute value, one that goes on like a query parameter
// ("&times=3", "&copy2") is text as a whole.
std::u16string_view Scanner::readHtmlEntityName(std::u16string& text, bool isInAttribute) {
  entityName_ = readName();
  if (!entityName_.empty() && input_.accept(u';')) {
    if (isDefinedInHtml(entityName_)) return entityName_;
    text.append(u"&").append(entityName_).append(u";");
    return {};
  }
  const size_t length = findLegacyReference(entityName_);
  // What follows the legacy name is either the rest of the name read or, if that is used up, the
  // next input. For "&copy2" the length is 4 and this is '2': in an attribute value all of it is
  // text, elsewhere it is the entity "copy" and then "2".
  const int next = length < entityName_.size() ? entityName_[length] : input_.peek();
  const bool isParameter =
      isInAttribute && (next == '=' || ZRChar::isAsciiLetter(next) || ZRChar::isAsciiDigit(next));
  // A length of zero also covers a lone "&", which has no name at all.
  if (length == 0 || isParameter ||
      !isDefinedInHtml(std::u16string_view(entityName_).substr(0, length))) {
    text.append(u"&").append(entityName_);
    return {};
  }
  // Must come before the resize, which cuts off the part that is put back.
  input_.unread(std::u16string_view(entityName_).substr(length));
  entityName_.resize(length);
  return entityName_;
}

// One whose replacement text is empty stays as it is written.
bool Scanner::isDefinedInHtml(std::u16string_view name) {
  const std::optional<Replacement> replacement = entities_.find(EntityKind::GENERAL, name);
  return replacement && !replacement->text.empty();
}

std::optional<Replacement> Scanner::lookupEntity(EntityKind kind, std::u16string_view name) {
  const std::optional<Replacement> replacement = entities_.find(kind, name);
  // An empty Replacement counts as found and reads as nothing, so requireEntity() reports no error
  // for it.
  return !replacement && isOn(ZRXmlParser::IGNORE_UNDEFINED_ENTITIES) ? Replacement() : replacement;
}

Replacement Scanner::requireEntity(std::u16string_view name) {
  if (const auto replacement = lookupEntity(EntityKind::GENERAL, name)) return *replacement;
  report(ERR_XML_RECOVERABLE_GENERAL_ENTITY, name);
  return {};
}

void Scanner::enterText(const Replacement& replacement) {
  // One without a declaration is pushed back as plain input; an undefined entity has empty text
  // and so adds nothing. A declared one that admit() refuses is skipped.
  if (!replacement.declared)
    input_.unread(replacement.text);
  else if (input_.admit(*replacement.declared))
    input_.enterText(*replacement.declared);
}

void Scanner::enterResource(Entity& entity) {
  // The text declaration must be taken off before the content is read, and only if the resource
  // has been entered.
  if (input_.enterResource(entity)) readTextDeclaration();
}

void Scanner::enterEntity(const Replacement& replacement) {
  // enterText() asks admit() itself, so each way asks once. An external replacement must have its
  // declaration, which is used here without a test.
  if (!replacement.isExternal())
    enterText(replacement);
  else if (input_.admit(*replacement.declared))
    enterResource(*replacement.declared);
}

}  // namespace DAZodadeNS::markup
