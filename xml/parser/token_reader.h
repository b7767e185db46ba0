#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "xml/parser/element_reader.h"
#include "xml/parser/scanner.h"

namespace DAZodadeNS::markup {

/// Turns the input into events: tells what kind of token comes next, has it read, and joins the
/// character data between tags.
class TokenReader {
public:
  TokenReader(Scanner& scanner, ElementReader& elements)
      : scanner_(scanner), input_(scanner.input()), elements_(elements) {}

  /// Forgets all that belongs to one input.
  void reset();

  /// Each leaves its event in the scanner.
  void next();
  void nextToken();

  std::u16string_view text() const { return textInPlace_.empty() ? text_ : textInPlace_; }
  /// Makes the text outlast the input.
  void detachText() { text_ += std::exchange(textInPlace_, {}); }
  /// At ENTITY_REF. Empty if the reference has given characters.
  std::u16string_view entityName() const { return entityName_; }

  void setAutoClose(bool autoClose) { autoClose_ = autoClose; }

private:
  /// What comes next. The characters that tell have been read, except for text.
  enum class Token {
    UNKNOWN,
    // These belong to a run of character data.
    TEXT,
    REFERENCE,
    INSTRUCTION,
    DECLARATION,
    // These end it.
    START_TAG,
    END_TAG,
    /// The start tag of "html" or "body" that the text after it implies.
    IMPLIED_TAG,
    END,
  };

  int depth() const { return elements_.scopes().getDepth(); }
  bool isHtml() const { return scanner_.syntax().isHtml(); }
  bool isInRawText() const;
  bool isInOrdinaryContent() const;

  void clearText();
  bool beginPull();
  bool takeTextInPlace();
  bool joinToText(size_t start);
  void expandEntity();

  Token classify();
  Token classifyMarkup();
  bool isMarkupInRawText();
  Token backToText();
  bool readToken();
  void readReference();
  bool settle(ElementReader::Outcome outcome, Token tag);
  void readEnd();

  bool readText();
  int readCharacterData();
  bool textImpliesElement() const;
  bool referenceImpliesElement();

  bool readDeclaration();
  bool readMarkedSection();
  bool namesHtmlNext();
  void readDoctype();

  Scanner& scanner_;
  InputStack& input_;
  ElementReader& elements_;

  Token upcoming_ = Token::UNKNOWN;
  /// What follows an IMPLIED_TAG, whose characters have been read unless it is text.
  Token afterImpliedTag_ = Token::TEXT;
  std::u16string text_;
  // A text that is whole in the input's window is not copied.
  std::u16string_view textInPlace_;
  std::u16string_view entityName_;
  bool autoClose_ = true;
};

}  // namespace DAZodadeNS::markup
