// Loading, cloning, saving, and loading what was saved: saving that again must give the same bytes.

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

// What a document saves loads again without an error and saves as the same bytes.
void requireStableSave(const std::string& first, const char16_t* encoding) {
  const ZRPtr<ZRDocument> reloaded = new ZRDocument;
  reloaded->setParser(makeParser(false, false));
  std::istringstream in(first);
  try {
    reloaded->load(in);
  } catch (const ZRError& error) {
    std::fprintf(stderr, "%s\n", ZRUtfStr(error.getMessage()).c_str());
    require(false, "what a document saves loads again");
  }
  require(saved(*reloaded, encoding) == first,
          "a saved document, loaded and saved again, is the same");
}

}  // namespace

void run(std::string_view input) {
  Switches switches(input);
  const bool html = switches.take();
  const bool withCallback = switches.take();
  const bool pull = switches.take();
  const char16_t* encoding = switches.take() ? u"US-ASCII" : u"UTF-8";

  const auto document =
      loaded(std::string(takeDocument(input)), makeParser(html, withCallback), pull);
  std::string first;
  try {
    if (const ZRElement* root = document->getDocumentElement())
      root->cloneNode(true)->getInnerText();
    first = saved(*document, encoding);
  } catch (const ZRError&) {
    return;  // A tree made from a broken document may be one that cannot be saved.
  }
  requireStableSave(first, encoding);
}

}  // namespace DAZodadeNS::fuzz
