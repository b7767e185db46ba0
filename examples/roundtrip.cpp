// Loads an XML or HTML document from a path or a URI (file:, http:, https:, data:, jar:) and writes
// it to the standard output as XML.
//
// What HTML gets wrong and the parser can mend (a stray end tag, say) is told on the standard error
// stream, and the loading goes on; any other error ends it, with the exit status 1.

#include <iostream>

#include <dazodade/dazodade.h>

using namespace DAZodadeNS;

namespace {

void report(const ZRError& error, void* parser) {
  // The parser passes its errors on without their position, which it still knows at this point.
  ZRError positioned = error;
  positioned.appendMessage(static_cast<ZRXmlParser*>(parser)->getPositionDescription());
  if (getErrorLevel(error.getErrorCode()) == LEVEL_FATAL) throw positioned;
  std::cerr << "warning: " << ZRUtfStr(positioned.getMessage()).c_str() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: roundtrip URI\n";
    return 2;
  }
  try {
    const ZRPtr<ZRDocument> document = new ZRDocument;
    ZRXmlParser* parser = document->getParser();
    parser->setCallbackError(report, parser);
    document->load(ZRUtfStr(argv[1]));
    document->save(std::cout, nullptr, u"UTF-8");
    std::cout << '\n';
  } catch (const ZRError& error) {
    std::cerr << ZRUtfStr(error.getMessage()).c_str() << '\n';
    return 1;
  }
  return 0;
}
