#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "dazodade/foundation/error.h"
#include "dazodade/xml/namespaces.h"
#include "dazodade/xml/serializer.h"

#include "xml/serializer/markup_writer.h"

namespace DAZodadeNS {

class ZRXmlSerializerImpl final : public ZRXmlSerializer {
public:
  ZR_DECLARE_TYPE(ZRXmlSerializerImpl, ZRXmlSerializer, 0x40058898)

  ZRXmlSerializerImpl() = default;
  ~ZRXmlSerializerImpl() override;

  void setOutput(const UnicodeString& fileName, const UnicodeString& encoding) override;
  void setOutput(std::ostream& stream, const UnicodeString& encoding) override;
  void startDocument(const UnicodeString& encoding, const UnicodeString& standalone) override;
  void endDocument() override;
  void setPrefix(ZRName prefix, ZRName ns) override;
  ZRName getPrefix(ZRName ns, bool generate) override;
  int getDepth() override { return namespaces_.getDepth(); }
  ZRName getNamespace() override {
    return scopes_.back().hostNamespace.value_or(namespaces_.getElementNamespace());
  }
  ZRName getName() override { return namespaces_.getElementLocalName(); }
  ZRXmlSerializer& startTag(ZRName ns, ZRName prefix, ZRName name) override;
  ZRXmlSerializer& startTag(ZRName ns, ZRName name) override;
  ZRXmlSerializer& attribute(ZRName ns, ZRName prefix, ZRName name,
                             const UnicodeString& value) override;
  ZRXmlSerializer& attribute(ZRName ns, ZRName name, const UnicodeString& value) override;
  ZRXmlSerializer& endTag(ZRName ns, ZRName name) override;
  ZRXmlSerializer& text(const UChar* buffer, int start, int length) override;
  ZRXmlSerializer& text(const UnicodeString& text) override;
  void cdsect(const UnicodeString& text) override;
  void entityRef(const UnicodeString& name) override;
  void processingInstruction(const UnicodeString& text) override;
  void comment(const UnicodeString& text) override;
  void docdecl(const UnicodeString& text) override;
  void ignorableWhitespace(const UnicodeString& text) override;
  void flush() override;
  void setGenerator(const UnicodeString& text) override { generator_ = text; }

  // Short cuts for saving a tree

  void attribute(ZRName ns, ZRName prefix, ZRName name, const CompactText& value);
  void text(const CompactText& text);
  /// Until sendHeldBack(), a call need not leave what it wrote in the stream.
  void holdBack() { out_.setHeldBack(true); }
  void sendHeldBack();
  /// Lets go of the output as the next setOutput() would, and throws nothing.
  void dropOutput() noexcept;
  /// The prefix that an attribute of these names declares, the empty name for the default
  /// namespace; nothing if it is no declaration.
  static std::optional<ZRName> declaredPrefix(ZRName ns, ZRName prefix, ZRName name);

private:
  enum State {
    NO_OUTPUT,
    OUTPUT_SET,
    IN_PROLOG,
    PREFIX_DECLARED,  ///< The scope of the next start tag is open already.
    IN_START_TAG,
    IN_CONTENT,
  };

  template <class Target>
  void restart(Target& target, const UnicodeString& encoding);
  void closeOutput();
  void setEncoding(const UnicodeString& encoding);

  void openScope();
  bool closeStartTag(bool empty);
  ZRXmlSerializer& startTagSub(ZRName ns, ZRName prefix, ZRName name, bool generate);
  template <class Text>
  void attributeSub(ZRName ns, ZRName prefix, ZRName name, const Text& value, bool generate);
  template <class Text>
  void textSub(const Text& text);
  [[noreturn]] void throwEndTagMismatch(ZRName ns, ZRName name);

  static ZRName nameOf(std::u16string_view text);
  static ZRName nameOf(const CompactText& text);
  static bool isReserved(ZRName prefix, ZRName ns);
  bool isTakenInTag(ZRName prefix, ZRName ns) const;
  bool isTakenByAttribute(ZRName prefix, ZRName ns) const;
  void declareFromAttribute(ZRName declared, ZRName bound);
  void rebindElement(ZRName ns);
  ZRName settleAttributePrefix(ZRName ns, ZRName prefix, bool generate);
  ZRName attributePrefix(ZRName ns);
  ZRName prefixInEffect(ZRName ns) const;
  ZRName unusedPrefix();

  void writeDeclarations(const ZRNamespaceMap& declarations);
  template <class Text>
  void writeValue(const Text& value, MarkupWriter::Escaping escaping);
  void writeEnclosed(std::string_view open, const UnicodeString& text, std::string_view close);

  State state_ = NO_OUTPUT;
  ZRNamespaceManager namespaces_;
  struct Scope {
    // A number below which every generated prefix is bound: so a search for one that is not
    // starts there, and an element with many of them takes linear time.
    int generatedFloor = 1;
    // The namespace that the host gave the element, when a declaration among its attributes has
    // bound its prefix to another: the scope then holds the one that its tag is written in.
    std::optional<ZRName> hostNamespace;
  };
  std::vector<Scope> scopes_ = {Scope{}};
  // An attribute of the open start tag is written with the element's prefix.
  bool isElementPrefixUsed_ = false;
  MarkupWriter out_;
  UnicodeString encoding_;
  UnicodeString generator_;
};

// What is written for each node of a saved tree, here so that the walk can have it inline.

inline void ZRXmlSerializerImpl::openScope() {
  closeStartTag(false);
  if (state_ == PREFIX_DECLARED) return;
  namespaces_.pushScope();
  // What is bound outside stays bound inside.
  scopes_.push_back({scopes_.back().generatedFloor, std::nullopt});
}

// XML binds xml to its namespace for good, and no other prefix to that namespace; xmlns is never
// declared, and its namespace bound to no other prefix.
inline bool ZRXmlSerializerImpl::isReserved(ZRName prefix, ZRName ns) {
  return prefix == NAME_XMLNS || ns == NAME_NS_XMLNS || (prefix == NAME_XML) != (ns == NAME_NS_XML);
}

inline std::optional<ZRName> ZRXmlSerializerImpl::declaredPrefix(ZRName ns, ZRName prefix,
                                                                 ZRName name) {
  const bool declares =
      prefix == NAME_XMLNS || ns == NAME_NS_XMLNS || (name == NAME_XMLNS && prefix.isEmpty());
  if (!declares) return std::nullopt;
  // xmlns:xmlns would declare the prefix xmlns, not the default namespace.
  return name == NAME_XMLNS && prefix != NAME_XMLNS ? ZRName() : name;
}

// False if none was open.
inline bool ZRXmlSerializerImpl::closeStartTag(bool empty) {
  out_.check();
  if (state_ != IN_START_TAG) return false;
  if (const ZRNamespaceMap* declarations = namespaces_.getScopeMap(getDepth()))
    writeDeclarations(*declarations);
  if (empty) out_.write("/");
  out_.write(">");
  state_ = IN_CONTENT;
  return true;
}

inline ZRXmlSerializer& ZRXmlSerializerImpl::startTagSub(ZRName ns, ZRName prefix, ZRName name,
                                                         bool generate) {
  // Most elements are bound like their parent, which spares the look-up.
  const bool isBound =
      ns == namespaces_.getElementNamespace() && prefix == namespaces_.getElementPrefix();
  openScope();
  isElementPrefixUsed_ = false;
  if (ns.isEmpty()) {
    if (!namespaces_.getDefaultNamespace().isEmpty())
      namespaces_.declarePrefix(EMPTY_NAME, EMPTY_NAME);
  } else if (generate || isReserved(prefix, ns)) {
    prefix = getPrefix(ns, true);
  } else if (!isBound) {
    namespaces_.declarePrefix(prefix, ns);
  }
  namespaces_.setScopeElement(prefix, name, ns);
  state_ = IN_START_TAG;
  out_.writeQualifiedName("<", prefix, name, "");
  out_.commit();
  return *this;
}

inline ZRXmlSerializer& ZRXmlSerializerImpl::startTag(ZRName ns, ZRName prefix, ZRName name) {
  return startTagSub(ns, prefix, name, false);
}

template <class Text>
void ZRXmlSerializerImpl::attributeSub(ZRName ns, ZRName prefix, ZRName name, const Text& value,
                                       bool generate) {
  if (state_ != IN_START_TAG) throwCommonError(ERR_MISPLACED_ATTRIBUTE, FN_SERIALIZER_ATTRIBUTE);
  // Most attributes have neither a prefix nor a namespace, nor are they called xmlns: nothing is
  // declared for them, and they are written at once.
  if (generate || !prefix.isEmpty() || !ns.isEmpty() || name == NAME_XMLNS) {
    if (const std::optional<ZRName> declared = declaredPrefix(ns, prefix, name))
      return declareFromAttribute(*declared, nameOf(value));
    prefix = settleAttributePrefix(ns, prefix, generate);
    if (!prefix.isEmpty() && prefix == namespaces_.getElementPrefix()) isElementPrefixUsed_ = true;
  }
  out_.writeQualifiedName(" ", prefix, name, "=\"");
  out_.write(value, MarkupWriter::ATTRIBUTE);
  out_.write("\"");
  out_.commit();
}

inline void ZRXmlSerializerImpl::attribute(ZRName ns, ZRName prefix, ZRName name,
                                           const CompactText& value) {
  attributeSub(ns, prefix, name, value, false);
}

inline ZRXmlSerializer& ZRXmlSerializerImpl::endTag(ZRName ns, ZRName name) {
  if (getDepth() < 1) throwCommonError(ERR_UNEXPECTED_END_TAG, FN_SERIALIZER_END_TAG);
  if (name != getName() || ns != getNamespace()) throwEndTagMismatch(ns, name);
  if (!closeStartTag(true)) {
    out_.writeQualifiedName("</", namespaces_.getElementPrefix(), name, ">");
    state_ = IN_CONTENT;
  }
  namespaces_.popScope();
  scopes_.pop_back();
  out_.commit();
  return *this;
}

template <class Text>
void ZRXmlSerializerImpl::textSub(const Text& text) {
  closeStartTag(false);
  out_.write(text, MarkupWriter::CHARACTER_DATA);
  out_.commit();
  state_ = IN_CONTENT;
}

inline void ZRXmlSerializerImpl::text(const CompactText& text) {
  textSub(text);
}

template <class Text>
void ZRXmlSerializerImpl::writeValue(const Text& value, MarkupWriter::Escaping escaping) {
  out_.write("=\"");
  out_.write(value, escaping);
  out_.write("\"");
}

}  // namespace DAZodadeNS
