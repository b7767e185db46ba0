#include <map>
#include <memory>

#include "dazodade/foundation/lock.h"

#include "foundation/text.h"
#include "xml/parser/dtd_reader.h"

namespace DAZodadeNS::markup {
namespace {

constexpr std::u16string_view kW3cHosts[] = {u"http://www.w3.org", u"https://www.w3.org"};

constexpr std::pair<std::u16string_view, EntitySet> kW3cPaths[] = {
    {u"/Math/DTD/mathml2/", IN_MATHML},
    {u"/TR/xhtml", IN_HTML4},
    {u"/MarkUp/DTD/xhtml", IN_HTML4},
};

std::optional<EntitySet> findWellKnownSet(std::u16string_view uri) {
  for (const std::u16string_view host : kW3cHosts)
    for (const auto& [path, set] : kW3cPaths)
      if (uri.starts_with(host) && uri.substr(host.size()).starts_with(path)) return set;
  return std::nullopt;
}

struct Dtd {
  EntityTable entities;
  int64_t length;
};

// What it holds is text, not name numbers, and so outlasts the shared name table.
class DtdCache {
public:
  static DtdCache& instance() {
    static DtdCache cache;
    return cache;
  }

  std::shared_ptr<const Dtd> find(const UnicodeString& uri) {
    const ZRMutex guard(lock_);
    const auto entry = dtds_.find(uri);
    return entry == dtds_.end() ? nullptr : entry->second;
  }

  /// Returns another thread's DTD if that came first.
  std::shared_ptr<const Dtd> insert(const UnicodeString& uri,
                                    const std::shared_ptr<const Dtd>& dtd) {
    const ZRMutex guard(lock_);
    return dtds_.try_emplace(uri, dtd).first->second;
  }

private:
  ZRLock lock_;
  std::map<UnicodeString, std::shared_ptr<const Dtd>> dtds_;
};

// To a parser that opens resources in a way of its own, an address means something else.
bool sharesDtds(Scanner& scanner) {
  return scanner.settings().open == openResource;
}

// All parsers share the result, so it must not depend on the features of this one.
std::shared_ptr<const Dtd> readDtd(Scanner& outer, const ZRUri& uri) {
  Settings settings = outer.settings();
  settings.features.reset();
  settings.callbackTakesOnlyExpansionErrors = true;
  if (outer.isOn(ZRXmlParser::IGNORE_DTD_ERRORS)) settings.callback = nullptr;

  const auto scanner = std::make_unique<Scanner>(settings, Scanner::EXTERNAL_DTD);
  InputStack& input = scanner->input();
  ZRUri address = uri;
  input.open(address, {});
  input.guard().shareBudgetOf(outer.input().guard());
  const int64_t inputBefore = input.guard().input();
  DtdReader(*scanner).readExternalSubset();
  input.close();

  const int64_t length = input.guard().input() - inputBefore;
  auto dtd = std::make_shared<const Dtd>(Dtd{std::move(scanner->entities()), length});
  if (scanner->errors().hasReported() || !sharesDtds(outer)) return dtd;
  return DtdCache::instance().insert(uri, dtd);
}

void mergeDtd(Scanner& scanner, const ZRUri& uri) {
  ExpansionGuard& guard = scanner.input().guard();
  if (!guard.isNewResource(uri)) return;
  try {
    const auto cached = sharesDtds(scanner) ? DtdCache::instance().find(uri) : nullptr;
    if (cached) guard.addInput(cached->length);
    scanner.entities().merge((cached ? cached : readDtd(scanner, uri))->entities);
  } catch (const ZRError&) {
    if (!scanner.isOn(ZRXmlParser::IGNORE_DTD_ERRORS)) throw;
  }
}

// HTML and XHTML written by tools name this where a DTD would stand, for the sake of XML
// processors that want one.
bool namesNoDtd(std::u16string_view systemLiteral) {
  return equalsIgnoringAsciiCase(systemLiteral, u"about:legacy-compat");
}

}  // namespace

void loadExternalSubset(Scanner& scanner, const Doctype& doctype) {
  const bool isHtml4 = doctype.publicId.starts_with(u"-//W3C//DTD HTML ");
  if (!doctype.systemLiteral || namesNoDtd(*doctype.systemLiteral)) {
    if (isHtml4 && doctype.namesHtml) scanner.entities().addSet(IN_HTML4);
    return;
  }
  const ZRUri uri(ZRUri(scanner.input().baseUri()), toUnicodeString(*doctype.systemLiteral));
  if (const std::optional<EntitySet> set = findWellKnownSet(toView(uri.toString())))
    scanner.entities().addSet(*set);
  else if (isHtml4)
    scanner.entities().addSet(IN_HTML4);
  else if (!doctype.isSvg())
    mergeDtd(scanner, uri);
}

}  // namespace DAZodadeNS::markup
