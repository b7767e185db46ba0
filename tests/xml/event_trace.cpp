/*
 * Drives a parser to the end of its document and writes each event as a short piece of text, so
 * that a test can compare a whole parse with one string. Errors reported through the callback are
 * added to the same string as they occur, which keeps their order among the events, while a thrown
 * error ends it. The overload that takes bytes repeats the parse over slow streams and expects the
 * same string.
 */
#include "tests/xml/event_trace.h"

#include <sstream>

namespace DAZodadeNS::test {
namespace {

class Tracer {
public:
  // The parser receives a pointer to this object and the options are held by reference, so the
  // object must stay where it is and the options must outlive it.
  Tracer(ZRXmlParser& parser, const Reading& reading) : parser_(parser), reading_(reading) {
    if (reading.withCallback) parser.setCallbackError(onError, this);
  }
  // Leaves the parser without a pointer to a destroyed object. A callback that the caller had set
  // is removed as well.
  ~Tracer() { parser_.setCallbackError(nullptr, nullptr); }

  std::string run(const std::function<void()>& setInput) {
    // The input is set inside the guarded call, so a failure to open it is traced like a failure
    // to parse; events gathered before an error stay in front of it.
    const ZRError error = errorOf([&] {
      setInput();
      while ((reading_.byToken ? parser_.nextToken() : parser_.next()) != ZRXmlParser::END_DOCUMENT)
        add(describeEvent());
    });
    if (error.getErrorCode() != ERR_NONE) trace_ += "thrown " + describe(error);
    return trace_;
  }

private:
  static void onError(const ZRError& error, void* self) {
    auto* tracer = static_cast<Tracer*>(self);
    tracer->add("!" + tracer->describe(error));
  }

  void add(const std::string& item) {
    trace_ += item;
    if (!reading_.showsPositions) return;
    trace_ += "@" + std::to_string(parser_.getLineNumber()) + ":" +
              std::to_string(parser_.getColumnNumber()) + " ";
  }

  std::string describe(const ZRError& error) const {
    return reading_.showsMessages ? utf8(error.getMessage()) : std::to_string(error.getErrorCode());
  }

  std::string describeName(ZRName ns, ZRName prefix, ZRName name) const {
    if (!reading_.showsNamespaces) return utf8(ZRXmlUtil::makeQName(prefix, name));
    return (ns.isEmpty() ? "" : "{" + utf8(ns) + "}") + utf8(name);
  }

  std::string describeTag() const {
    std::string tag = describeName(parser_.getNamespace(), parser_.getPrefix(), parser_.getName());
    for (int i = 0; i < parser_.getAttributeCount(); ++i) {
      const ZRName ns = parser_.getAttributeNamespace(i);
      // Names already carry their namespaces here, so declarations are left out: an element a in u
      // reads as <{u}a>.
      if (reading_.showsNamespaces && ns == NAME_NS_XMLNS) continue;
      tag += " " + describeName(ns, parser_.getAttributePrefix(i), parser_.getAttributeName(i)) +
             "=" + utf8(parser_.getAttributeValue(i));
    }
    return tag;
  }

  std::string describeEvent() const {
    const UnicodeString value = parser_.getText();
    // A bogus string means that the event has no text and shows as "?", which keeps it apart from
    // an empty text, "[]".
    const std::string text = value.isBogus() ? "?" : "[" + utf8(value) + "]";
    switch (parser_.getEventType()) {
      case ZRXmlParser::START_TAG: return "<" + describeTag() + ">";
      case ZRXmlParser::END_TAG: return "</" + describeTag() + ">";
      case ZRXmlParser::CDSECT: return "cdata" + text;
      case ZRXmlParser::ENTITY_REF: return "&" + utf8(parser_.getName()) + text;
      case ZRXmlParser::IGNORABLE_WHITESPACE: return "blank" + text;
      case ZRXmlParser::PROCESSING_INSTRUCTION: return "pi" + text;
      case ZRXmlParser::COMMENT: return "comment" + text;
      case ZRXmlParser::DOCDECL: return "doctype" + text;
      default: return text;
    }
  }

  ZRXmlParser& parser_;
  const Reading& reading_;
  std::string trace_;
};

}  // namespace

std::string traceRest(ZRXmlParser& parser, const Reading& reading) {
  return Tracer(parser, reading).run([] {});
}

std::string trace(std::istream& input, const Reading& reading) {
  const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
  // Features come first, then the hook, which can therefore change them, and the input last.
  for (const ZRXmlParser::Feature feature : reading.features) parser->setFeature(feature, true);
  if (reading.setUp) reading.setUp(*parser);
  return Tracer(*parser, reading).run([&] {
    parser->setInput(input, reading.encoding, reading.baseUri);
  });
}

std::string trace(const std::string& bytes, const Reading& reading) {
  std::istringstream whole(bytes);
  std::string events = trace(whole, reading);
  // Steps of one byte split every multi-byte character and every longer token between two reads.
  for (const size_t longestStep : {1, 5}) {
    TrickleStream trickle(bytes, longestStep);
    EXPECT_EQ(trace(trickle, reading), events) << "in steps of up to " << longestStep;
  }
  return events;
}

void expectTraces(const std::vector<TraceCase>& cases, const Reading& reading) {
  for (const auto& [input, expected] : cases) EXPECT_EQ(trace(input, reading), expected) << input;
}

std::string repeated(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

}  // namespace DAZodadeNS::test
