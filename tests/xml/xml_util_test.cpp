/*
 * Checks three helpers for XML names and root elements against small tables of input and expected
 * output. The name tests work on strings alone. The root element tests write each input to a
 * temporary file and pass its path, since the helper takes an address, or pass an address that
 * opens nothing.
 */
#include "dazodade/xml/xml_util.h"

#include "dazodade/foundation/name_table.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

// Only the first colon counts, so a:b:c gives a and b:c. A colon at either end leaves an empty
// part and is no error.
TEST(QualifiedNames, SplitAtTheFirstColon) {
  const ZRSharedNameTableRef names;
  const struct {
    UnicodeString name, prefix, localName;
  } cases[] = {
      {u"fo:block", u"fo", u"block"}, {u"block", u"", u"block"}, {u":x", u"", u"x"},
      {u"a:b:c", u"a", u"b:c"},       {u"a:", u"a", u""},
  };
  for (const auto& [name, prefix, localName] : cases) {
    EXPECT_EQ(ZRXmlUtil::getPrefixFromQName(name).toString(), prefix);
    EXPECT_EQ(ZRXmlUtil::getLocalPartFromQName(name).toString(), localName);
  }
}

TEST(QualifiedNames, TheFormForMessagesKnowsTheReservedNamespaces) {
  const UnicodeString& xmlns = ZRName(NAME_NS_XMLNS).toString();
  EXPECT_EQ(ZRXmlUtil::makeNSQNameStr(ZRName(NAME_NS_XML), u"lang"), u"xml:lang");
  EXPECT_EQ(ZRXmlUtil::makeNSQNameStr(xmlns, u"xmlns"), u"xmlns");
  EXPECT_EQ(ZRXmlUtil::makeNSQNameStr(xmlns, u"p"), u"xmlns:p");
  EXPECT_EQ(ZRXmlUtil::makeNSQNameStr(u"", u"a"), u"a");
  EXPECT_EQ(ZRXmlUtil::makeNSQNameStr(u"N", u"a"), u"{N}:a");
}

// An unprefixed version attribute yields the root's own namespace, while one in the XSLT namespace
// yields XSLT. The third row shows that an odd encoding, an undeclared prefix and an unknown
// entity do not stop the lookup.
TEST(RootElement, TellsAStyleSheetFromADocument) {
  const std::string root =
      "<root xmlns='http://www.w3.org/1999/XSL/Format' "
      "xmlns:x='http://www.w3.org/1999/XSL/Transform' ";
  const struct {
    std::string input;
    ZRName ns, localName;
  } cases[] = {
      {root + "version='1'>", NAME_NS_XSL_FO, NAME_ROOT},
      {root + "x:version='1'>", NAME_NS_XSLT, NAME_ROOT},
      {"<?xml version='1.0' encoding='?'?><!DOCTYPE a SYSTEM 'no'><a p:b='&c;'>", {}, NAME_A},
      {"<!-- nothing -->", {}, {}},
  };
  const test::TempDir dir;
  for (const auto& [input, ns, localName] : cases) {
    // Starts with a name that no row expects, so the last row proves that the output is cleared
    // when there is no root.
    ZRName found = NAME_P;
    EXPECT_EQ(ZRXmlUtil::getXSLStylesheetNamespace(found, test::utf16(dir.write("a", input))), ns);
    EXPECT_EQ(found, localName);
  }
}

TEST(RootElement, AnEmptyAddressIsNoErrorButAWrongOneIs) {
  ZRName name;
  EXPECT_EQ(ZRXmlUtil::getRootParser(u""), nullptr);
  EXPECT_EQ(test::errorOf([&] { ZRXmlUtil::getRootName(name, u"/no/file"); }).getErrorCode(),
            ERR_CANNOT_OPEN_FILE);
  // The same missing file gives a different error code here than from getRootName.
  EXPECT_EQ(test::errorOf([&] {
              ZRXmlUtil::getXSLStylesheetNamespace(name, u"/no/file");
            }).getErrorCode(),
            ERR_UNEXPECTED_END_OF_INPUT);
}

}  // namespace
}  // namespace DAZodadeNS
