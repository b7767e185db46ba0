#pragma once

#include <string_view>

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
  ZRName getNamespace() override { return namespaces_.getElementNamespace(); }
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

  ZRName attributePrefix(ZRName ns);
  ZRName prefixInEffect(ZRName ns) const;
  ZRName unusedPrefix() const;

  void writeDeclarations(const ZRNamespaceMap& declarations);
  void writeName(ZRName prefix, ZRName name);
  template <class Text>
  void writeValue(const Text& value, MarkupWriter::Escaping escaping);
  void writeEnclosed(std::string_view open, const UnicodeString& text, std::string_view close);

  State state_ = NO_OUTPUT;
  ZRNamespaceManager namespaces_;
  MarkupWriter out_;
  UnicodeString encoding_;
  UnicodeString generator_;
};

}  // namespace DAZodadeNS
