// What a host's module does with the library between loading and unloading it.

#include <string>

#include <dazodade/dazodade.h>
#include <unicode/uclean.h>

using namespace DAZodadeNS;

namespace {

// Each returns null when all went as it should, else what did not.

const char* parse() {
  const ZRPtr<ZRDocument> document = new ZRDocument;
  document->loadXml(u"<!DOCTYPE a [<!ENTITY e 'x'>]><a b='1'>&e;&#xE9;</a>");
  if (document->saveXml(document->getDocumentElement()) != u"<a b=\"1\">x\u00E9</a>")
    return "an XML document";
  document->loadXml(u"<math xmlns='http://www.w3.org/1998/Math/MathML'>&InvisibleTimes;</math>");
  if (document->getDocumentElement()->getInnerText() != u"\u2062") return "a MathML document";
  document->getParser()->setParserType(NAME_HTML, NAME_HTML);
  document->loadXml(u"<!DOCTYPE html><p>&eacute;");
  if (document->getDocumentElement()->getInnerText() != u"\u00E9") return "an HTML document";
  return nullptr;
}

const char* use() {
  if (ZRName(u"block") != NAME_BLOCK) return "a built-in name";
  if (const char* failure = parse()) return failure;

  // Starts the download machinery, which a refused connection does not spare.
  ZRUri::ContentInfo limits;
  limits.connectRetries = 0;
  if (ZRUri(u"http://127.0.0.1:1/").getIStream(&limits, nullptr)) return "a download";
  ZRUri::setUserAgent(u"Host/1.0");

  if (ZRUtil::formatNumber(2, u"a", "ru") != u"\u0431") return "a number in letters";
  if (ZRUtil::getCanonicalEncoding(u"latin1") != u"ISO-8859-1") return "an encoding name";

  // The document has released the shared name table: now only clean-up deletes it.
  const UnicodeString text(u"host-name");
  if (ZRName(text).isBuiltin() || ZRName(text).toString() != text) return "a run-time name";
  return nullptr;
}

}  // namespace

extern "C" const char* useLibrary() {
  try {
    return use();
  } catch (const ZRError& error) {
    static std::string message;
    message = ZRUtfStr(error.getMessage()).c_str();
    return message.c_str();
  }
}

// What a host calls last, before it unloads the library. ICU, which goes with it, keeps caches of
// its own for the life of the process; only the host knows that nothing else uses ICU any more.
extern "C" void cleanUpLibrary() {
  ZRNameTable::cleanup();
  ZRUtil::cleanup();
  ZRUri::cleanup();
  ZRLang::cleanup();
  u_cleanup();
}
