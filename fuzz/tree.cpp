// Loading, cloning, saving, and loading what was saved.

#include "fuzz/markup.h"

namespace DAZodadeNS::fuzz {
namespace {

std::string saved(ZRDocument& document, const char16_t* encoding) {
  std::ostringstream out;
  document.save(out, nullptr, encoding);
  return out.str();
}

ZRPtr<ZRDocument> loaded(const std::string& bytes, ZRXmlParser* parser, bool pull) {
  ZRPtr<ZRDocument> document = new ZRDocument;
  std::istringstream in(bytes);
  document->setParser(parser);
  document->setPullMode(pull);
  try {
    document->load(in);
    document->getChildNodeCount();
  } catch (const ZRError&) {
    // What was built until then must still be a sound tree.
  }
  document->abort();
  return document;
}

}  // namespace

void run(std::string_view input) try {
  Switches switches(input);
  const bool html = switches.take();
  const bool withCallback = switches.take();
  const bool pull = switches.take();
  const char16_t* encoding = switches.take() ? u"US-ASCII" : u"UTF-8";

  const auto document =
      loaded(std::string(takeDocument(input)), makeParser(html, withCallback), pull);
  if (const ZRElement* root = document->getDocumentElement()) root->cloneNode(true)->getInnerText();
  saved(*loaded(saved(*document, encoding), makeParser(false, false), false), encoding);
} catch (const ZRError&) {
  // A tree made from a broken document may be one that cannot be saved.
}

}  // namespace DAZodadeNS::fuzz
