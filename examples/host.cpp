// A host in brief: it loads a document, reads and changes the tree, and saves it.

#include <iostream>

#include <dazodade/dazodade.h>

using namespace DAZodadeNS;

int main() {
  try {
    const ZRPtr<ZRDocument> document = new ZRDocument;
    // load() takes a path or a URI (file:, http:, https:, data:, jar:) as well.
    document->loadXml(u"<list><item>tea</item><item>milk</item></list>");

    int number = 0;
    for (ZRNode* item = document->getDocumentElement()->getFirstChild(); item;
         item = item->getNextSibling()) {
      // Names are interned numbers: comparing them compares integers.
      if (item->getLocalName() != ZRName(u"item")) continue;
      const UnicodeString label = ZRUtil::formatNumber(++number, u"a)", ZRLang());
      static_cast<ZRElement*>(item)->setAttribute(ZRName(u"label"), ZRValue(label));
    }
    document->save(std::cout, nullptr, u"UTF-8");
    std::cout << '\n';
  } catch (const ZRError& error) {
    // The library throws its own errors as ZRError.
    std::cerr << ZRUtfStr(error.getMessage()).c_str() << '\n';
    return 1;
  }
}
