// XML and HTML as events, by next() and nextToken(), with and without an error callback.

#include "fuzz/markup.h"

namespace DAZodadeNS::fuzz {
namespace {

// Called after every event, whatever its type, so each getter must cope with events it has nothing
// to tell about.
void askEverything(ZRXmlParser& parser) {
  parser.getText();
  parser.getNamespace(parser.getPrefix());
  parser.getLineNumber();
  for (int i = 0; i < parser.getAttributeCount(); ++i) parser.getAttributeValue(i);
  // Index 0 exists only if there is an attribute; the lookup by name then takes a pair known to be
  // present.
  if (parser.getAttributeCount() > 0)
    parser.getAttributeValue(parser.getAttributeNamespace(0), parser.getAttributeName(0));
  if (parser.getNamespaceCount(parser.getDepth()) > 0) parser.getNamespaceUri(0);
}

}  // namespace

void run(std::string_view input) try {
  Switches switches(input);
  const bool html = switches.take();
  const bool withCallback = switches.take();
  const bool byToken = switches.take();
  const ZRPtr<ZRXmlParser> parser = makeParser(html, withCallback);
  for (const auto feature : {ZRXmlParser::IGNORE_UNDEFINED_ENTITIES, ZRXmlParser::IGNORE_DTD_ERRORS,
                             ZRXmlParser::ALLOW_UNKNOWN_ENCODING})
    parser->setFeature(feature, switches.take());

  // Also stores the external text, which the parser's callback reads only when it is called, so
  // this must come before the first event.
  std::istringstream in{std::string(takeDocument(input))};
  parser->setInput(in, u"", u"");
  int open = 0;
  while ((byToken ? parser->nextToken() : parser->next()) != ZRXmlParser::END_DOCUMENT) {
    open += parser->getEventType() == ZRXmlParser::START_TAG;
    open -= parser->getEventType() == ZRXmlParser::END_TAG;
    askEverything(*parser);
  }
  // The callback swallows errors, so broken XML may reach its end with tags still open. HTML must
  // balance with or without it.
  require(open == 0 || (withCallback && !html), "start and end tags balance");
} catch (const ZRError&) {
  // Refusing a document is as good as reading it.
}

}  // namespace DAZodadeNS::fuzz
