#include "xml/serializer/serializer_impl.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>

#include "dazodade/foundation/error.h"
#include "dazodade/foundation/name_table.h"
#include "dazodade/xml/xml_util.h"

#include "foundation/scope_exit.h"
#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

struct Encoding {
  ZRNameEnum name;
  bool asciiOnly;
  /// What the XML declaration calls it, if anything.
  ZRNameEnum declared = EMPTY_NAME;
};

constexpr Encoding kEncodings[] = {
    {NAME_UTF_8, false, NAME_UTF_8},
    {NAME_ANSI_X3_4, true},
    {NAME_ANSI_X3_4_1968, true},
    {NAME_ANSI_X3_4_1986, true},
    {NAME_ASCII, true},
    {NAME_ISO646_US, true},
    {NAME_ISO_646_IRV, true},
    {NAME_ISO_646_IRV_1991, true},
    {NAME_US_ASCII, true},
    {NAME_SHIFT_DASH_JIS, true, NAME_SHIFT_JIS},
    {NAME_SHIFT_JIS, true, NAME_SHIFT_JIS},
    {NAME_WINDOWS31J, true, NAME_SHIFT_JIS},
};

// A namespace is a URI, and XML 1.0 has no place for the control characters that text drops: a
// namespace of nothing else would be written empty, to which no prefix may be bound. They are
// written percent-encoded, as a URI writes what it cannot hold.
std::u16string_view writableNamespace(std::u16string_view ns, std::u16string& buffer) {
  const auto isDropped = [](char16_t c) {
    return c < u' ' && c != u'\t' && c != u'\n' && c != u'\r';
  };
  if (std::ranges::none_of(ns, isDropped)) return ns;
  constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
  constexpr unsigned kDigitBits = 4;
  buffer.clear();
  for (const char16_t c : ns) {
    if (isDropped(c))
      buffer.append({u'%', kHexDigits[c >> kDigitBits], kHexDigits[c & 0xF]});
    else
      buffer.push_back(c);
  }
  return buffer;
}

/// Any other encoding is written as UTF-8, which needs no declaring.
Encoding findEncoding(const UnicodeString& text) {
  const ZRNameEnum name = ZRNameTable::getBuiltinNameEnum(text);
  const auto* found = std::ranges::find(kEncodings, name, &Encoding::name);
  return found != std::end(kEncodings) ? *found : Encoding{EMPTY_NAME, false};
}

}  // namespace

ZRName ZRXmlSerializerImpl::nameOf(std::u16string_view text) {
  return ZRNameTable::intern(text);
}

ZRName ZRXmlSerializerImpl::nameOf(const CompactText& text) {
  return text.toString();
}

ZRXmlSerializer::~ZRXmlSerializer() = default;

ZRPtr<ZRXmlSerializer> ZRXmlUtil::createXmlSerializer() {
  return new ZRXmlSerializerImpl;
}

ZRXmlSerializerImpl::~ZRXmlSerializerImpl() {
  ignoreErrors([this] { closeOutput(); });
}

// The output

template <class Target>
void ZRXmlSerializerImpl::restart(Target& target, const UnicodeString& encoding) {
  closeOutput();
  while (namespaces_.popScope()) {
  }
  scopes_.resize(1);
  out_.open(target);
  state_ = OUTPUT_SET;
  setEncoding(encoding);
}

void ZRXmlSerializerImpl::setOutput(const UnicodeString& fileName, const UnicodeString& encoding) {
  restart(fileName, encoding);
}

void ZRXmlSerializerImpl::setOutput(std::ostream& stream, const UnicodeString& encoding) {
  restart(stream, encoding);
}

void ZRXmlSerializerImpl::flush() {
  closeStartTag(false);
  out_.flush();
}

void ZRXmlSerializerImpl::sendHeldBack() {
  out_.setHeldBack(false);
  if (out_.isOpen()) out_.commit();
}

void ZRXmlSerializerImpl::closeOutput() {
  // A failed output is given up too, or it would spoil every later setOutput().
  const ScopeExit giveUp([this] {
    out_.close();
    state_ = NO_OUTPUT;
  });
  // The write that met a failure has reported it; the host's next output must not pay for it.
  if (!out_.isOpen() || out_.hasFailed()) return;
  flush();
  if (!out_.close()) throwCommonError(ERR_OUTPUT_STREAM, FN_SERIALIZER_CHECK_STREAM);
}

void ZRXmlSerializerImpl::dropOutput() noexcept {
  ignoreErrors([this] { closeOutput(); });
}

void ZRXmlSerializerImpl::setEncoding(const UnicodeString& encoding) {
  encoding_ = encoding;
  // A document that declares no encoding is read as UTF-8, which serves names too.
  const Encoding chosen = findEncoding(encoding_);
  out_.setAsciiOnly(chosen.asciiOnly, chosen.asciiOnly && chosen.declared != EMPTY_NAME);
}

// The document

void ZRXmlSerializerImpl::startDocument(const UnicodeString& encoding,
                                        const UnicodeString& standalone) {
  if (state_ != OUTPUT_SET)
    throwCommonError(ERR_MISPLACED_START_DOCUMENT, FN_SERIALIZER_START_DOCUMENT);
  UnicodeString chosen = encoding.isEmpty() ? encoding_ : encoding;
  setEncoding(chosen.trim().toUpper(icu::Locale::getRoot()));

  out_.write("<?xml version=\"1.0\"");
  if (const ZRName declared = findEncoding(encoding_).declared; !declared.isEmpty()) {
    out_.write(" encoding");
    writeValue(toView(declared), MarkupWriter::NOTHING);
  }
  if (!standalone.isEmpty()) {
    out_.write(" standalone");
    writeValue(toView(standalone), MarkupWriter::NOTHING);
  }
  out_.write("?>");
  out_.commit();
  if (!generator_.isEmpty()) writeEnclosed("<!-- ", generator_, " -->");
  state_ = IN_PROLOG;
}

void ZRXmlSerializerImpl::docdecl(const UnicodeString& text) {
  if (state_ != IN_PROLOG) throwCommonError(ERR_UNEXPECTED_DOCDECL, FN_SERIALIZER_DOCDECL);
  writeEnclosed(u_isspace(text.charAt(0)) ? "<!DOCTYPE" : "<!DOCTYPE ", text, ">");
}

void ZRXmlSerializerImpl::endDocument() {
  out_.check();
  while (getDepth() > 0) endTag(getNamespace(), getName());
  closeOutput();
}

// Prefixes

void ZRXmlSerializerImpl::setPrefix(ZRName prefix, ZRName ns) {
  openScope();
  out_.commit();
  if (!isReserved(prefix, ns)) namespaces_.declarePrefix(prefix, ns);
  state_ = PREFIX_DECLARED;
}

ZRName ZRXmlSerializerImpl::getPrefix(ZRName ns, bool generate) {
  if (ns.isEmpty()) return {};
  ZRName prefix = prefixInEffect(ns);
  if (generate && prefix.isEmpty() && ns != namespaces_.getDefaultNamespace()) {
    prefix = unusedPrefix();
    namespaces_.declarePrefix(prefix, ns);
  }
  return prefix;
}

// The default namespace does not reach attributes: one in a namespace needs a prefix, or it would
// read back as one in none.
// A prefix has one namespace in a tag: its element's, else the first that an attribute of the tag
// gave it. Binding it anew would change what the names written before read back as.
bool ZRXmlSerializerImpl::isTakenInTag(ZRName prefix, ZRName ns) const {
  if (prefix == namespaces_.getElementPrefix()) return ns != namespaces_.getElementNamespace();
  const ZRNamespaceMap* declarations = namespaces_.getScopeMap(namespaces_.getDepth());
  return declarations && declarations->hasPrefix(prefix) &&
         declarations->getNamespace(prefix) != ns;
}

// A declaration is the host's, and may rebind the prefix of its own element; but not one that an
// attribute of the tag, or a declaration before it, gave a namespace.
bool ZRXmlSerializerImpl::isTakenByAttribute(ZRName prefix, ZRName ns) const {
  const bool isElements = prefix == namespaces_.getElementPrefix();
  if (isElements && isElementPrefixUsed_) return ns != namespaces_.getElementNamespace();
  const ZRNamespaceMap* declarations = namespaces_.getScopeMap(namespaces_.getDepth());
  if (!declarations || !declarations->hasPrefix(prefix)) return false;
  const ZRName bound = declarations->getNamespace(prefix);
  return bound != ns && !(isElements && bound == namespaces_.getElementNamespace());
}

// An attribute that declares a namespace is written with the tag's other declarations.
void ZRXmlSerializerImpl::declareFromAttribute(ZRName declared, ZRName bound) {
  // XML cannot bind a prefix to no namespace.
  const bool isWritable = (declared.isEmpty() || !bound.isEmpty()) && !isReserved(declared, bound);
  if (!isWritable || isTakenByAttribute(declared, bound)) return;
  namespaces_.declarePrefix(declared, bound);
  if (declared == namespaces_.getElementPrefix()) rebindElement(bound);
}

// The tag is written in the namespace that the host declared for its prefix, and so its scope has
// that one: the names below it that the host put in its own namespace are declared anew. The end
// tag still answers to the host's.
void ZRXmlSerializerImpl::rebindElement(ZRName ns) {
  if (ns == namespaces_.getElementNamespace()) return;
  scopes_.back().hostNamespace = getNamespace();
  namespaces_.setScopeElement(namespaces_.getElementPrefix(), getName(), ns);
}

// The prefix that an attribute is written with, declared where it needs to be.
ZRName ZRXmlSerializerImpl::settleAttributePrefix(ZRName ns, ZRName prefix, bool generate) {
  const bool declares =
      !prefix.isEmpty() && !ns.isEmpty() && (prefix != NAME_XML || ns != NAME_NS_XML);
  if (generate || (prefix.isEmpty() && !ns.isEmpty()) ||
      (declares && (isReserved(prefix, ns) || isTakenInTag(prefix, ns))))
    return attributePrefix(ns);
  if (declares) namespaces_.declarePrefix(prefix, ns);
  return prefix;
}

ZRName ZRXmlSerializerImpl::attributePrefix(ZRName ns) {
  if (ns.isEmpty()) return {};
  ZRName prefix = prefixInEffect(ns);
  if (prefix.isEmpty()) {
    prefix = unusedPrefix();
    namespaces_.declarePrefix(prefix, ns);
  }
  return prefix;
}

ZRName ZRXmlSerializerImpl::prefixInEffect(ZRName ns) const {
  // The manager also offers a prefix that an inner scope has bound anew.
  const ZRName prefix = namespaces_.lookupPrefix(ns);
  return namespaces_.lookupNamespaceUri(prefix) == ns ? prefix : ZRName();
}

// The underscore keeps clear of the prefixes that people choose, which the rest of the tag may use.
// The caller binds the prefix, so the next search starts past it.
ZRName ZRXmlSerializerImpl::unusedPrefix() {
  int& number = scopes_.back().generatedFloor;
  for (;;) {
    const ZRName prefix(u"_N" + decimalText(number++));
    if (namespaces_.lookupNamespaceUri(prefix).isEmpty()) return prefix;
  }
}

// Tags

ZRXmlSerializer& ZRXmlSerializerImpl::startTag(ZRName ns, ZRName name) {
  return startTagSub(ns, EMPTY_NAME, name, true);
}

ZRXmlSerializer& ZRXmlSerializerImpl::attribute(ZRName ns, ZRName prefix, ZRName name,
                                                const UnicodeString& value) {
  attributeSub(ns, prefix, name, toView(value), false);
  return *this;
}

ZRXmlSerializer& ZRXmlSerializerImpl::attribute(ZRName ns, ZRName name,
                                                const UnicodeString& value) {
  attributeSub(ns, EMPTY_NAME, name, toView(value), true);
  return *this;
}

void ZRXmlSerializerImpl::throwEndTagMismatch(ZRName ns, ZRName name) {
  const ZRName prefix = namespaces_.getElementPrefix();
  const UnicodeString given = ns == getNamespace() ? ZRXmlUtil::makeQNameStr(prefix, name)
                                                   : ZRXmlUtil::makeNSQNameStr(ns, name);
  throwCommonError(ERR_END_TAG_MISMATCH, FN_SERIALIZER_END_TAG, given,
                   ZRXmlUtil::makeQNameStr(prefix, getName()));
}

void ZRXmlSerializerImpl::writeDeclarations(const ZRNamespaceMap& declarations) {
  for (const auto& [prefix, ns] : declarations) {
    out_.write(prefix.isEmpty() ? " xmlns" : " xmlns:");
    out_.writeName(prefix);
    // A declaration is an attribute: its tabs and line ends would be read as blanks.
    std::u16string buffer;
    writeValue(writableNamespace(toView(ns), buffer), MarkupWriter::ATTRIBUTE);
  }
}

// Content

ZRXmlSerializer& ZRXmlSerializerImpl::text(const UChar* buffer, int start, int length) {
  textSub(buffer && length > 0 ? std::u16string_view(buffer + start, length) : u"");
  return *this;
}

ZRXmlSerializer& ZRXmlSerializerImpl::text(const UnicodeString& text) {
  textSub(toView(text));
  return *this;
}

void ZRXmlSerializerImpl::cdsect(const UnicodeString& text) {
  closeStartTag(false);
  out_.writeCData(toView(text));
  out_.commit();
}

void ZRXmlSerializerImpl::entityRef(const UnicodeString& name) {
  writeEnclosed("&", name, ";");
}

void ZRXmlSerializerImpl::processingInstruction(const UnicodeString& text) {
  writeEnclosed("<?", text, "?>");
}

void ZRXmlSerializerImpl::comment(const UnicodeString& text) {
  writeEnclosed("<!--", text, "-->");
}

void ZRXmlSerializerImpl::ignorableWhitespace(const UnicodeString& text) {
  writeEnclosed("", text, "");
}

void ZRXmlSerializerImpl::writeEnclosed(std::string_view open, const UnicodeString& text,
                                        std::string_view close) {
  closeStartTag(false);
  out_.write(open);
  out_.write(toView(text));
  out_.write(close);
  out_.commit();
}

}  // namespace DAZodadeNS
