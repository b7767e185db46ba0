// Loads an XML or HTML document from a path or a URI (file:, http:, https:, data:, jar:) and writes
// it to the standard output as XML.

#include <iostream>

#include <dazodade/dazodade.h>

using namespace DAZodadeNS;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: roundtrip URI\n";
    return 2;
  }
  try {
    const ZRPtr<ZRDocument> document = new ZRDocument;
    document->load(ZRUtfStr(argv[1]));
    document->save(std::cout, nullptr, u"UTF-8");
    std::cout << '\n';
  } catch (const ZRError& error) {
    std::cerr << ZRUtfStr(error.getMessage()).c_str() << '\n';
    return 1;
  }
  return 0;
}
