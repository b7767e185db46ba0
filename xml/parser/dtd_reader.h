#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "xml/parser/scanner.h"

namespace DAZodadeNS::markup {

struct Doctype {
  bool isSvg() const { return publicId.starts_with(u"-//W3C//DTD SVG"); }

  bool namesHtml = false;
  std::u16string publicId{};
  std::optional<std::u16string> systemLiteral{};
};

/// Reads markup declarations. Only those of entities are understood; they go into the scanner's
/// table. Of the others it finds just the end.
class DtdReader {
public:
  explicit DtdReader(Scanner& scanner) : scanner_(scanner), input_(scanner.input()) {}

  /// After the "<!DOCTYPE", and through the internal subset.
  Doctype readDoctype();
  /// What followed the identifiers of the DOCTYPE, with its parameter entities replaced.
  const std::u16string& text() const { return text_; }

  /// The whole of the scanner's input.
  void readExternalSubset();

private:
  void readDoctypeIdentifiers(const std::u16string& context, Doctype& doctype);

  void readDeclaration();
  void readInside(int opener);
  void copyQuoted(char16_t quote);
  void copyUpToClosingBracket(std::u16string_view closer);
  bool opensIgnoredSection() const;
  void skipIgnoredSection();
  void expandParameterEntity(std::u16string_view name);
  bool readMarkupOfExternalSubset();

  void readEntityDeclaration();
  std::u16string readEntityValue();
  bool readQuotedIncludingEntities(char16_t quote, std::u16string& raw);
  void includeParameterEntity(std::u16string& raw);
  std::u16string readEntityIdentifiers(const std::u16string& context);
  void readNotation(const std::u16string& context);

  std::u16string copyName();
  void copyRequiredWhitespace(std::u16string_view context);
  std::u16string readIdentifier(LiteralKind kind, ZRXmlErrorCode ifMissing,
                                std::u16string_view context);

  Scanner& scanner_;
  InputStack& input_;
  std::u16string text_;
  bool isExternalSubset_ = false;
};

/// Gives the scanner the entities of the DTD that `doctype` names: those of a built-in set if it is
/// well known, and else those that it declares. A DTD is read once in a process.
void loadExternalSubset(Scanner& scanner, const Doctype& doctype);

}  // namespace DAZodadeNS::markup
