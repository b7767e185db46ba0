#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dazodade/foundation/char.h"

#include "xml/parser/entity_table.h"
#include "xml/parser/error_reporter.h"
#include "xml/parser/input_stack.h"
#include "xml/parser/name_cache.h"
#include "xml/parser/syntax.h"

namespace DAZodadeNS::markup {

enum class LiteralKind {
  /// An identifier, or a value in an XML declaration. It has no references.
  PLAIN,
  ATTRIBUTE_VALUE,
  /// An attribute value that may hold '<'. readLiteral() knows by itself when it reads one.
  QUOTED_HTML_VALUE,
  /// Only character references are replaced.
  ENTITY_VALUE,
  /// What stands for the name of an HTML attribute, though it is no name.
  HTML_ATTRIBUTE_NAME,
  /// What should have been the name of an attribute. It keeps its quotes.
  INVALID_NAME,
};

constexpr bool isQuote(int c) {
  return c == '"' || c == '\'';
}

inline bool isAllWhitespace(std::u16string_view text) {
  return text.find_first_not_of(u" \t\n\r") == std::u16string_view::npos;
}

/// Reads the pieces that documents and DTDs have in common: names, literals, references, comments
/// and processing instructions. A function that takes a `text` appends what it has read to it.
class Scanner {
public:
  enum Subject { DOCUMENT, EXTERNAL_DTD };

  Scanner(const Settings& settings, Subject subject) : settings_(settings), subject_(subject) {}
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  Settings& settings() { return settings_; }
  bool isOn(ZRXmlParser::Feature feature) const { return settings_.features[feature]; }
  InputStack& input() { return input_; }
  const InputStack& input() const { return input_; }
  EntityTable& entities() { return entities_; }
  NameCache& names() { return names_; }
  Syntax& syntax() { return syntax_; }
  const Syntax& syntax() const { return syntax_; }
  const ErrorReporter& errors() const { return errors_; }

  /// The event that is being scanned, or else the latest.
  ZRXmlParser::EventType event() const { return event_; }
  void setEvent(ZRXmlParser::EventType event) { event_ = event; }

  void report(ZRXmlErrorCode code, std::u16string_view first = {},
              std::u16string_view second = {}) {
    errors_.report(code, first, second);
  }
  [[gnu::cold]] void reportUnexpected(int c);
  /// Reads a character, and reports it unless it is `expected`.
  bool expect(char16_t expected) {
    const int c = input_.get();
    if (c != expected) reportUnexpected(c);
    return c == expected;
  }

  /// Both return whether there was any.
  bool skipWhitespace() {
    bool found = false;
    for (int c = 0; ZRChar::isWhitespace(c = input_.peek()); found = true) input_.pass(c);
    return found;
  }
  bool readWhitespace(std::u16string& text);
  /// Whether `expected` comes next. It stays unread.
  bool isLookingAt(std::u16string_view expected);

  /// A name without a colon, or nothing. It is valid until the next read.
  std::u16string_view readName();
  /// Empty if there is none; a prefix and colon that lead nowhere stay unread.
  QName readQName() {
    const Spelling spelling(input_.ahead());
    const QName* known = names_.recall(spelling);
    if (!known) return readNewQName();
    input_.take(spelling.length());
    input_.peek();
    return *known;
  }

  void readLiteral(LiteralKind kind, std::u16string& text);
  std::u16string readLiteral(LiteralKind kind);
  /// The first half of readLiteral(), after the opening quote. False if the input ends first.
  bool readQuoted(char16_t quote, std::u16string& raw);
  /// The second half of readLiteral(): replaces the references and the white space in `raw`.
  void resolveLiteral(LiteralKind kind, std::u16string_view raw, Position start,
                      std::u16string& text);

  /// After the "&". Returns the name of the entity, which is valid until the next reference is
  /// read; or nothing, if the reference has given characters instead.
  std::u16string_view readReference(std::u16string& text, bool isInAttribute);
  /// After the "&" of a page. Whether the reference gives nothing but white space; it stays unread.
  bool isLookingAtWhitespaceReference();
  /// The name and the semicolon after `sigil`, by the rules of XML.
  std::u16string_view readEntityName(char16_t sigil);
  /// Null for an entity that is undefined, unless those count as empty.
  std::optional<Replacement> lookupEntity(EntityKind kind, std::u16string_view name);
  /// The same for a general entity, but one that is undefined is reported and is empty.
  Replacement requireEntity(std::u16string_view name);
  /// The replacement text is read next, even if it is a system literal.
  void enterText(const Replacement& replacement);
  /// The content of an external entity that has been admitted is read next.
  void enterResource(Entity& entity);
  /// Either of the two, as the entity requires.
  void enterEntity(const Replacement& replacement);

  /// Reads up to `closer` and a '>', and keeps neither. False if the input ends first.
  bool readUntil(std::u16string_view closer, std::u16string& text);
  /// After the "<!--".
  void readComment(std::u16string& text);
  /// After the "<?". False if it was an XML declaration, which has no text and is no event.
  bool readProcessingInstruction(std::u16string& text);

private:
  QName readNewQName();

  bool readUnquoted(LiteralKind kind, std::u16string& raw);
  void readUnusualLiteral(LiteralKind kind, int quote, std::u16string& text);
  void resolveReference(LiteralKind kind, std::u16string& text);

  void readCharacterReference(std::u16string& text);
  std::u16string_view readHtmlEntityName(std::u16string& text, bool isInAttribute);
  bool isDefinedInHtml(std::u16string_view name);

  void readXmlDeclaration();
  void readTextDeclaration();
  void readVersion();
  std::u16string readPseudoAttribute(std::u16string_view label);
  void readDeclarationEnd();

  Settings settings_;
  Subject subject_;
  ZRXmlParser::EventType event_ = ZRXmlParser::START_DOCUMENT;
  ErrorReporter errors_{settings_, input_, event_};
  EntityTable entities_;
  InputStack input_{settings_, errors_};
  Syntax syntax_;

  // These keep their memory from one use to the next.
  std::u16string name_;
  std::u16string entityName_;
  std::u16string rawLiteral_;

  NameCache names_;
};

}  // namespace DAZodadeNS::markup
