// libxml2's own tree would not do: it keeps namespace declarations apart from the attributes, and
// the content of an entity apart from its references. So we take its events, in their older form
// that leaves the tags as written, and let it keep only the DTD.

#include "platform/msxml/reader.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

namespace DAZodadeNS::platform {
namespace {

// Lifting libxml2's limit on depth also lifts its limit on entity expansion, so we keep our own:
// the larger of a fixed allowance and a multiple of the input, in bytes. A reference costs more
// than its text, since it makes nodes.
constexpr size_t kExpansionAllowance = size_t{8} << 20;
constexpr size_t kExpansionFactor = 100;
constexpr size_t kReferenceCost = 64;
// For an external entity, whose size is not known when it is referred to.
constexpr size_t kExternalReferenceCost = 4096;

using Context = xmlParserCtxt;

std::string_view view(const xmlChar* text) {
  return text ? reinterpret_cast<const char*>(text) : "";
}

std::string_view view(const xmlChar* text, int length) {
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(length)};
}

struct Reading {
  DomTree& tree;
  bool resolveExternals;
  size_t expansionLeft;
  std::exception_ptr failure = nullptr;
};

/// Runs a callback's work. No exception may pass through libxml2: the first is kept, and silences
/// the parser. Each entity has a parser context of its own.
template <class Action>
void guardedIn(Reading& reading, Context& context, const Action& action) noexcept {
  try {
    if (!reading.failure) action(reading, context);
  } catch (LoadFailure& failure) {
    failure.line = xmlSAX2GetLineNumber(&context);
    failure.column = xmlSAX2GetColumnNumber(&context);
    reading.failure = std::current_exception();
  } catch (...) {
    reading.failure = std::current_exception();
  }
  if (reading.failure) {
    context.wellFormed = 0;
    context.disableSAX = 1;
  }
}

template <class Action>
void guarded(void* userData, const Action& action) noexcept {
  auto& context = *static_cast<Context*>(userData);
  guardedIn(*static_cast<Reading*>(context._private), context, action);
}

template <class Action>
void build(void* userData, const Action& action) noexcept {
  guarded(userData, [&](Reading& reading, const Context& context) {
    if (context.inSubset) return;
    reading.tree.closeEntityReferences(context.depth);
    action(reading.tree);
  });
}

void startElement(void* userData, const xmlChar* name, const xmlChar** namesAndValues) {
  build(userData, [&](DomTree& tree) {
    std::vector<DomTree::RawAttribute> attributes;
    for (const xmlChar** pair = namesAndValues; pair && pair[0]; pair += 2)
      attributes.emplace_back(view(pair[0]), view(pair[1]));
    tree.openElement(view(name), attributes);
  });
}

void endElement(void* userData, const xmlChar* /*name*/) {
  build(userData, [](DomTree& tree) { tree.closeElement(); });
}

void characters(void* userData, const xmlChar* text, int length) {
  build(userData, [&](DomTree& tree) { tree.addText(view(text, length)); });
}

void cdataBlock(void* userData, const xmlChar* text, int length) {
  build(userData, [&](DomTree& tree) {
    tree.addLeaf(IXMLDOMNode::NODE_CDATA_SECTION, {}, view(text, length));
  });
}

void comment(void* userData, const xmlChar* text) {
  build(userData, [&](DomTree& tree) { tree.addLeaf(IXMLDOMNode::NODE_COMMENT, {}, view(text)); });
}

void processingInstruction(void* userData, const xmlChar* target, const xmlChar* data) {
  build(userData, [&](DomTree& tree) {
    tree.addLeaf(IXMLDOMNode::NODE_PROCESSING_INSTRUCTION, view(target), view(data));
  });
}

/// Counts `entity` against the limit. False if the reading has failed, by that or earlier.
bool admit(void* userData, const xmlEntity& entity) {
  bool isAdmitted = false;
  guarded(userData, [&](Reading& reading, const Context& /*context*/) {
    const size_t cost = entity.content ? kReferenceCost + entity.length : kExternalReferenceCost;
    if (cost > reading.expansionLeft) throw LoadFailure{"The entities expand too far"};
    reading.expansionLeft -= cost;
    isAdmitted = true;
  });
  return isAdmitted;
}

xmlEntity* getEntity(void* userData, const xmlChar* name) {
  const auto& context = *static_cast<Context*>(userData);
  xmlEntity* entity = xmlSAX2GetEntity(userData, name);
  if (!entity) return nullptr;
  // A harmless one, because for null libxml2 would look the entity up itself and expand it.
  if (!admit(userData, *entity))
    return xmlGetPredefinedEntity(reinterpret_cast<const xmlChar*>("gt"));
  if (context.instate == XML_PARSER_CONTENT)
    build(userData, [&](DomTree& tree) { tree.openEntityReference(view(name), context.depth); });
  return entity;
}

xmlEntity* getParameterEntity(void* userData, const xmlChar* name) {
  xmlEntity* entity = xmlSAX2GetParameterEntity(userData, name);
  return entity && admit(userData, *entity) ? entity : nullptr;
}

void declareEntityWithoutExternals(void* userData, const xmlChar* name, int type,
                                   const xmlChar* publicId, const xmlChar* systemId,
                                   xmlChar* content) {
  xmlChar nothing[] = "";
  if (type == XML_EXTERNAL_GENERAL_PARSED_ENTITY)
    xmlSAX2EntityDecl(userData, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, nothing);
  else if (type == XML_EXTERNAL_PARAMETER_ENTITY)
    xmlSAX2EntityDecl(userData, name, XML_INTERNAL_PARAMETER_ENTITY, nullptr, nullptr, nothing);
  else
    xmlSAX2EntityDecl(userData, name, type, publicId, systemId, content);
}

void setHandlers(xmlSAXHandler& sax, bool resolveExternals) {
  sax.initialized = 1;  // Anything but XML_SAX2_MAGIC selects the older events.
  sax.startElementNs = nullptr;
  sax.endElementNs = nullptr;
  sax.startElement = startElement;
  sax.endElement = endElement;
  sax.characters = sax.ignorableWhitespace = characters;
  sax.cdataBlock = cdataBlock;
  sax.comment = comment;
  sax.processingInstruction = processingInstruction;
  sax.reference = nullptr;
  sax.getEntity = getEntity;
  sax.getParameterEntity = getParameterEntity;
  if (resolveExternals) return;
  sax.entityDecl = declareEntityWithoutExternals;
  sax.externalSubset = nullptr;
}

/// Takes this thread's error reports for as long as it lives. Those of reading and decoding come
/// with no parser context, so a handler on the context would leave them to be printed.
class ErrorCapture {
public:
  explicit ErrorCapture(Reading& reading) {
    xmlSetStructuredErrorFunc(&reading, [](void* target, auto* error) {
      record(*static_cast<Reading*>(target), *error);
    });
    xmlSetGenericErrorFunc(nullptr, discard);
  }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  ~ErrorCapture() {
    xmlSetStructuredErrorFunc(structuredContext_, structured_);
    xmlSetGenericErrorFunc(genericContext_, generic_);
  }

private:
  static void discard(void* /*context*/, const char* /*format*/, ...) {}

  static void record(Reading& reading, const xmlError& error) noexcept {
    // To libxml2, a DTD that cannot be read and the entities that are then missing are no failure.
    const bool fails = error.level == XML_ERR_FATAL || error.domain == XML_FROM_IO ||
                       (error.code == XML_WAR_UNDECLARED_ENTITY && reading.resolveExternals);
    if (!fails || reading.failure) return;
    try {
      std::string reason = error.message ? error.message : "";
      reason.erase(reason.find_last_not_of('\n') + 1);
      throw LoadFailure{reason, error.line, error.int2};
    } catch (...) {
      reading.failure = std::current_exception();
    }
  }

  xmlStructuredErrorFunc structured_ = xmlStructuredError;
  void* structuredContext_ = xmlStructuredErrorContext;
  xmlGenericErrorFunc generic_ = xmlGenericError;
  void* genericContext_ = xmlGenericErrorContext;
};

/// libxml2 asks one loader, for the whole process, for every external DTD and entity. While a
/// document is read here the loader is this one: what the reading on its thread asks for is
/// fetched as the document was, by the same redirections and limits, and anything else goes to
/// the loader it stands in for, which it gives back when the last reading ends.
///
/// The host may set a loader on another thread meanwhile, or set this one back after it found it
/// in place. What the host set last is the loader it stands in for, and one set while a reading
/// runs stays in place; this one never stands in for itself.
class EntityLoader {
public:
  explicit EntityLoader(Reading& reading) : outer_(current) {
    const std::lock_guard guard(mutex);
    if (const xmlExternalEntityLoader installed = xmlGetExternalEntityLoader(); installed != load) {
      replaced = installed;
      xmlSetExternalEntityLoader(load);
    }
    ++readings;
    current = &reading;
  }
  EntityLoader(const EntityLoader&) = delete;
  EntityLoader& operator=(const EntityLoader&) = delete;
  ~EntityLoader() {
    current = outer_;
    const std::lock_guard guard(mutex);
    if (--readings == 0 && xmlGetExternalEntityLoader() == load)
      xmlSetExternalEntityLoader(replaced);
  }

private:
  static xmlParserInput* load(const char* url, const char* id, Context* context) {
    if (!current || !context) return replacedLoader()(url, id, context);
    xmlParserInput* input = nullptr;
    guardedIn(*current, *context, [&](Reading& /*reading*/, Context& /*context*/) {
      input = newInput(*context, fetchSource(url ? url : ""));
    });
    return input;
  }

  static xmlExternalEntityLoader replacedLoader() {
    const std::lock_guard guard(mutex);
    return replaced;
  }

  // The input keeps a copy of the bytes, and the address against which references in them are
  // resolved.
  static xmlParserInput* newInput(Context& context, const Source& source) {
    xmlParserInputBuffer* buffer = xmlParserInputBufferCreateMem(
        source.bytes.data(), static_cast<int>(source.bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer) throw std::bad_alloc();
    xmlParserInput* input = xmlNewIOInputStream(&context, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
      xmlFreeParserInputBuffer(buffer);
      throw std::bad_alloc();
    }
    input->filename =
        reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(source.uri.c_str())));
    return input;
  }

  static inline thread_local Reading* current = nullptr;
  static inline std::mutex mutex;
  static inline int readings = 0;
  static inline xmlExternalEntityLoader replaced = nullptr;
  Reading* const outer_;
};

/// Without a byte-order mark libxml2 recognises UTF-16 only by an XML declaration.
const char* unmarkedUtf16(std::string_view bytes) {
  constexpr size_t kTwoUnits = 4;
  if (bytes.size() < kTwoUnits || (bytes[2] == 0 && bytes[3] == 0)) return nullptr;
  if (bytes[0] != 0 && bytes[1] == 0) return "UTF-16LE";
  return bytes[0] == 0 && bytes[1] != 0 ? "UTF-16BE" : nullptr;
}

}  // namespace

void readDocument(const Source& source, bool resolveExternals, DomTree& tree) {
  static std::once_flag initialised;
  std::call_once(initialised, xmlInitParser);

  Reading reading = {tree, resolveExternals,
                     std::max(kExpansionAllowance, kExpansionFactor * source.bytes.size())};
  const ErrorCapture capture(reading);
  const EntityLoader loader(reading);
  const std::unique_ptr<Context, void (*)(Context*)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
  if (!context) throw std::bad_alloc();
  context->_private = &reading;
  setHandlers(*context->sax, resolveExternals);

  const char* encoding = unmarkedUtf16(source.bytes);
  const int options = XML_PARSE_NOENT | XML_PARSE_HUGE | (encoding ? XML_PARSE_IGNORE_ENC : 0) |
                      (resolveExternals ? XML_PARSE_DTDLOAD : 0);
  xmlFreeDoc(xmlCtxtReadMemory(context.get(), source.bytes.data(),
                               static_cast<int>(source.bytes.size()), source.uri.c_str(), encoding,
                               options));
  if (reading.failure) std::rethrow_exception(reading.failure);
  if (!context->wellFormed || !tree.documentElement()) throw LoadFailure{"There is no document"};
}

}  // namespace DAZodadeNS::platform
