/*
 * Decides whether the input is XML, XHTML or HTML from what the host has set and what the document
 * has shown so far. Each change made through revise() runs decide() again over all the evidence,
 * so the answer can change as the document is read.
 */
#include "xml/parser/syntax.h"

#include "foundation/text.h"

namespace DAZodadeNS::markup {
namespace {

constexpr std::pair<std::u16string_view, ZRName> kSyntaxOfExtension[] = {
    {u".html", NAME_HTML},  {u".htm", NAME_HTML},    {u".xht", NAME_XHTML},
    {u".xhtm", NAME_XHTML}, {u".xhtml", NAME_XHTML},
};

// The strongest evidence comes first. Any name but "html" and "xhtml" stands for XML.
ZRName syntaxOf(const Syntax::Evidence& evidence) {
  // The names follow the order of the members of Evidence.
  const auto& [parserType, streamType, contentType, extension, document] = evidence;
  if (!parserType.isEmpty() && parserType != NAME_AUTO) return parserType;
  if (!contentType.isEmpty()) {
    if (contentType == u"application/xhtml+xml") return NAME_XHTML;
    return contentType == u"text/html" ? NAME_HTML : NAME_XML;
  }
  // An unlisted extension settles nothing and leaves the choice to the document.
  if (streamType == NAME_HTML)
    for (const auto& [known, syntax] : kSyntaxOfExtension)
      if (toView(extension) == known) return syntax;

  // An XML declaration bars just the guesses below.
  const bool mayBeHtml = !document.hasXmlDeclaration;
  if (mayBeHtml && document.hasHtmlPublicId) return NAME_HTML;
  if (streamType == NAME_XHTML && document.rootNamespace == NAME_NS_XHTML) return NAME_XHTML;
  if (mayBeHtml && document.rootIsCalledHtml && document.rootNamespace.isEmpty()) return NAME_HTML;
  return NAME_XML;
}

}  // namespace

void Syntax::decide() {
  const ZRName syntax = syntaxOf(evidence_);
  isHtml_ = syntax == NAME_HTML;
  isXhtml_ = syntax == NAME_XHTML;
}

}  // namespace DAZodadeNS::markup
