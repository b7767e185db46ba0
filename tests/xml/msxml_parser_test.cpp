/*
 * Feeds ZRMSXmlParser from a stream, a file path, an HTTP address and a DOM document that the host
 * loaded, and checks the tokens, trees or errors that come out. A test hands over its input with
 * setInput(), then either steps through the events itself or lets a ZRDocument holding the parser
 * build a tree. Malformed input is expected to fail in setInput() already, not at a later step.
 * Some tests change state of the whole process, such as libxml's entity loader or the file size
 * limit, and have to put it back or clear it at their end, as later tests run in the same process.
 */
#include "dazodade/xml/msxml_parser.h"

#include <algorithm>
#include <csignal>
#include <sstream>
#include <thread>

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <sys/resource.h>

#include "tests/support/http_server.h"
#include "tests/xml/tree_support.h"

namespace DAZodadeNS {
namespace {

using test::errorOf;
using test::name;
using test::utf16;
using test::utf8;

/// Every node with all its names, unlike saved XML, which hides where texts and declarations lie.
std::string describe(const ZRNode* root) {
  // A node gives one line, its depth directly followed by "{uri}name=text ", with its attributes
  // behind it on the same line. Attributes are taken in the order the node gives them, so a
  // differing order counts as a difference.
  std::string text;
  const auto add = [&](const ZRNode* node) {
    text += "{" + utf8(node->getNamespaceUri()) + "}" + utf8(node->getNodeName()) + "=" +
            utf8(node->getText()) + " ";
  };
  for (ZRNodeIterator nodes = root->getIterator(); const ZRNode* node = nodes.nextNode();) {
    // Without the depth, <a><b/><c/></a> and <a><b><c/></b></a> could list the same names in the
    // same order.
    text += "\n" + std::to_string(node->getNodeDepth());
    add(node);
    for (ZRNodeIterator each(node->getAttributes()); each.hasNextNode();) add(each.nextNode());
  }
  return text;
}

class MsxmlParser : public ::testing::Test {
protected:
  // The stream is gone when this returns, so a test that asks for tokens afterwards relies on the
  // parser needing it no longer.
  void setInput(const std::string& xml) {
    std::istringstream stream(xml);
    parser->setInput(stream, u"", u"");
  }
  // Files of one test share a directory, so a document can name another by its bare file name, as
  // 'a.dtd'.
  UnicodeString write(const char* fileName, const std::string& content) {
    return utf16(directory.write(fileName, content));
  }

  const test::TempDir directory;
  // Only the pointer is const. Tests give the same parser several inputs in turn, which also
  // checks that nothing is left over from the previous one.
  const ZRPtr<ZRMSXmlParser> parser = new ZRMSXmlParser;
};

TEST_F(MsxmlParser, GivesTheSameTreeAsTheOwnParser) {
  // The byte E9 is é in ISO-8859-1 and malformed as UTF-8 here, so the entity's own encoding has
  // to be obeyed. Its prefix p is bound only by the document that refers to it.
  write("part.xml", "<?xml version='1.0' encoding='ISO-8859-1'?><p:x>\xE9</p:x>");
  // Attribute d has a default here that the document never writes. The test asks only that both
  // parsers treat it alike.
  write("a.dtd", "<!ENTITY part SYSTEM 'part.xml'><!ATTLIST a d CDATA 'not supplied'>");
  std::string deep;
  // Wraps the text so far once more in each turn: 1000 nested elements in 7000 characters.
  for (int i = 0; i < 1000; ++i) deep = "<a>" + deep + "</a>";
  // In the third document entity e is used under two bindings of p, so the p:b inside it belongs
  // to P the first time and to Q within c.
  const std::string documents[] = {
      "<!--c--><a> x<!--c--><![CDATA[<]]><?p?>&amp;&#x20BB7;\r\n<b></b><!--c--><b/></a><?p?>",
      "<a z='1' xmlns='N' xml:lang='ja' xmlns:p='P' p:y=' &lt;\t&#9;'><b xmlns=''/><p:c/></a>",
      "<!DOCTYPE a [<!--c--><!ENTITY none ''><!ENTITY t 't'><!ENTITY e '&t;<p:b c=\"&t;\"/>&t;'>]>"
      "<a xmlns:p='P' v='&t;&t;'>1&e;2<c xmlns:p='Q'>&e;&e;</c><d>&none;</d></a>",
      "<!DOCTYPE a SYSTEM 'a.dtd'><a xmlns:p='P'>&part;&part;</a>",
      deep,
  };
  for (const std::string& xml : documents) {
    ZRDocument own, second;
    second.setParser(parser);
    // The file name holds a non-ASCII letter, a space and a percent sign, which all need care when
    // a path becomes a URI.
    for (ZRDocument* document : {&own, &second}) document->load(write("é %.xml", xml));
    EXPECT_EQ(describe(&second), describe(&own));
    // A document given as a string has no location of its own against which 'a.dtd' could be
    // resolved.
    if (xml.find("SYSTEM") != xml.npos) continue;
    second.loadXml(utf16(xml));
    EXPECT_EQ(describe(&second), describe(&own));
  }
}

TEST_F(MsxmlParser, GivesTokensFromTheRootOn) {
  setInput("<!--unseen--><a><b></b>x&#13;&#10;&#13;<![CDATA[y]]><!--c--></a><?p data?>");
  // The second round has no new setInput(): rewind() alone must bring back the same tokens.
  for (int round = 0; round < 2; ++round) {
    std::string tokens;
    while (parser->nextToken() != ZRXmlParser::END_DOCUMENT)
      tokens += utf8(parser->getPositionDescription() + parser->getName() + parser->getText()) +
                std::to_string(parser->getDepth()) + " ";
    // Each token is the event with a dot, then name, text and depth. The comment before the root
    // gives none, while the instruction after it does. The referenced CR LF becomes one line feed
    // and the lone CR another, so three characters arrive as two.
    EXPECT_EQ(tokens,
              "START_TAG.a1 START_TAG.b2 END_TAG.b2 TEXT.x\n\n1 CDSECT.y1 COMMENT.c1 END_TAG.a1 "
              "PROCESSING_INSTRUCTION.data0 ");
    parser->rewind();
  }
}

TEST_F(MsxmlParser, AnswersAboutTheCurrentEvent) {
  setInput("<old>ahead<b/></old>");
  // Stops in the middle of the old document, at its text, so that the new input has to replace a
  // position as well as a source.
  parser->next(), parser->next();
  const UnicodeString path = write("a.xml", "<a xmlns='N' id='1'> </a>");
  parser->setInput(path, u"", u"");

  parser->next();
  EXPECT_EQ(parser->getPositionDescription(), u"START_TAG, '" + ZRUri(path).toString() + u"'.");
  // The unprefixed id answers to the namespace of its element, N. Asked for without a namespace it
  // is absent, which a bogus string tells apart from an empty value.
  EXPECT_EQ(parser->getAttributeValue(name("N"), NAME_ID), u"1");
  EXPECT_TRUE(parser->getAttributeValue({}, NAME_ID).isBogus());
  EXPECT_EQ(parser->getNamespaceCount(1), 1);
  EXPECT_FALSE(parser->isEmptyElementTag());
  // The question makes sense for text only: it throws at the start tag and is answered one event
  // later.
  EXPECT_EQ(errorOf([&] { parser->isWhitespace(); }).getErrorCode(), ERR_INVALID_OPERATION);

  parser->next();
  EXPECT_TRUE(parser->isWhitespace());
  EXPECT_EQ(errorOf([&] { parser->getAttributeName(0); }).getSource(),
            u"DAZodadeNS::ZRMSXmlParser");
}

TEST_F(MsxmlParser, RejectsBadInputSilentlyAndLeavesTheHostsHandlerAlone) {
  std::string laughs = "<!DOCTYPE a [<!ENTITY e0 'ha'>";
  for (int i = 1; i <= 40; ++i) {
    // Each entity holds the one before it twice, so e40 stands for 2^40 copies of "ha". The parser
    // has to give up instead of expanding it, in content and in an attribute alike.
    const std::string inner = "&e" + std::to_string(i - 1) + ";";
    laughs += "<!ENTITY e" + std::to_string(i) + " '" + inner + inner + "'>";
  }
  // The mismatched tags must stay last: the line number checked after the loop is that of the last
  // failure.
  const std::string inputs[] = {
      "",
      "<p:a/>",
      "<a>\xFF</a>",
      "<?xml version='1.0' encoding='EUC-JP'?><a>\xFF\xFF</a>",
      "<!DOCTYPE a SYSTEM 'absent.dtd'><a/>",
      "<!DOCTYPE a [<!ENTITY e '<b>'>]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e '&e;'>]><a>&e;</a>",
      laughs + "]><a>&e40;</a>",
      laughs + "]><a b='&e40;'/>",
      "<a>\n</b>",
  };
  int reports = 0;
  // The auto* lets the lambda convert whether or not libxml declares the error parameter const.
  const xmlStructuredErrorFunc hosts = [](void* count, auto*) { ++*static_cast<int*>(count); };
  xmlSetStructuredErrorFunc(&reports, hosts);
  testing::internal::CaptureStderr();
  for (const std::string& xml : inputs) {
    const ZRError error = errorOf([&] { setInput(xml); });
    EXPECT_EQ(error.getErrorCode(), 115) << xml;
    // The closing END_DOCUMENT shows the state that a failed input leaves the parser in.
    EXPECT_TRUE(error.getMessage().startsWith(u"MSXML parse error.\nReason :") &&
                error.getMessage().endsWith(u"\nEND_DOCUMENT."));
  }
  EXPECT_EQ(parser->getLineNumber(), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(xmlStructuredError, hosts);
  // Must happen before the test returns, or libxml would keep a pointer to the local counter.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

TEST_F(MsxmlParser, EitherFeatureGetsPastAMissingDtdAndReadsNoExternalEntity) {
  // The file does exist, so the empty brackets expected below mean that it was not read, not that
  // it was not found.
  write("secret.txt", "secret");
  const UnicodeString path = write(
      "a.xml", "<!DOCTYPE a SYSTEM 'absent.dtd' [<!ENTITY s SYSTEM 'secret.txt'>]><a>[&s;&u;]</a>");
  for (const auto feature : {ZRXmlParser::IGNORE_EXTERNAL_DTD, ZRXmlParser::IGNORE_DTD_ERRORS}) {
    ZRDocument doc;
    // Document and parser are new in each round, so the feature set in the first cannot help the
    // second.
    doc.setParser(new ZRMSXmlParser);
    doc.getParser()->setFeature(feature, true);
    doc.load(path);
    EXPECT_EQ(test::xmlOf(doc), "<a>[]</a>");
  }
}

TEST_F(MsxmlParser, DownloadsThroughARedirection) {
  test::HttpServer server;
  server.serve("/new/a.xml", {"<a/>"});
  parser->setInput(server.redirect("/old.xml", "new/a.xml"), u"", u"");
  EXPECT_EQ(parser->next(), ZRXmlParser::START_TAG);
  // The body is a well-formed document, so only the status 404 can make this fail.
  const UnicodeString gone = server.serve("/gone.xml", {"<a/>", 404});
  EXPECT_EQ(errorOf([&] { parser->setInput(gone, u"", u""); }).getErrorCode(), ERR_MSXML_PARSE);
}

// As many as a download stream follows: from "/" the document is ten redirections away.
TEST_F(MsxmlParser, FollowsNineRedirectionsAndNotATenth) {
  test::HttpServer server;
  std::string path = "/";
  // Each path redirects to the relative "r/" and so grows by a segment: / leads to /r/, that to
  // /r/r/. The document lies ten segments deep, nine redirections from /r/.
  for (int i = 0; i < 10; ++i, path += "r/") server.redirect(path, "r/");
  server.serve(path, {"<a/>"});
  parser->setInput(server.url("/r/"), u"", u"");
  EXPECT_EQ(parser->next(), ZRXmlParser::START_TAG);
  const ZRError error = errorOf([&] { parser->setInput(server.url("/"), u"", u""); });
  EXPECT_EQ(error.getErrorCode(), ERR_MSXML_PARSE);
  EXPECT_NE(utf8(error.getMessage()).find("Cannot download"), std::string::npos);
}

// A DTD and its entities are fetched as the document is, by the same redirections, and the
// host's loader of them is back in place afterwards.
TEST_F(MsxmlParser, FetchesTheDtdAsTheDocument) {
  test::HttpServer server;
  // more.ent exists only under /dtd/, so it is found only if its name is resolved against the
  // address the DTD was finally read from, not against /moved.dtd.
  server.serve("/dtd/a.dtd", {"<!ENTITY % more SYSTEM 'more.ent'>%more;"});
  server.serve("/dtd/more.ent", {"<!ENTITY e 'moved'>"});
  server.serve("/moved.dtd", {.status = 307, .headers = {{"Location", "dtd/a.dtd"}}});
  const xmlExternalEntityLoader hosts = xmlGetExternalEntityLoader();
  ZRDocument doc;
  doc.setParser(new ZRMSXmlParser);
  doc.load(server.serve("/a.xml", {"<!DOCTYPE a SYSTEM 'moved.dtd'><a>&e;</a>"}));
  EXPECT_EQ(test::xmlOf(doc), "<a>moved</a>");
  EXPECT_EQ(xmlGetExternalEntityLoader(), hosts);
}

// The loader is the process's: a host may set one of its own while a document is read on another
// thread, or set back the one it found in place then. What it set last is left in place.
TEST_F(MsxmlParser, LeavesTheLoaderAHostSetsMeanwhile) {
  using namespace std::literals;
  test::HttpServer server;
  server.serve("/a.dtd", {.body = "<!ENTITY e 'e'>", .delay = 300ms});
  const UnicodeString url = server.serve("/a.xml", {"<!DOCTYPE a SYSTEM 'a.dtd'><a>&e;</a>"});
  const xmlExternalEntityLoader hosts = xmlGetExternalEntityLoader();
  // Loads nothing for any entity; the test needs it mainly as a pointer it can recognise.
  const xmlExternalEntityLoader mine = [](const char*, const char*, xmlParserCtxt*) {
    return static_cast<xmlParserInput*>(nullptr);
  };
  std::thread reading([&] {
    const ZRPtr<ZRMSXmlParser> other = new ZRMSXmlParser;
    EXPECT_EQ(errorOf([&] { other->setInput(url, u"", u""); }).getErrorCode(), ERR_NONE);
  });
  // The host's loader goes in while the read is fetching its DTD, which the server delays: set
  // before the fetch, it would serve that fetch as well, as there is one loader for the process.
  const auto isFetchingTheDtd = [&] {
    const auto requests = server.requests();
    return std::any_of(requests.begin(), requests.end(),
                       [](const auto& request) { return request.target == "/a.dtd"; });
  };
  // Bounds the wait, so that a request that never comes fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!isFetchingTheDtd() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  const xmlExternalEntityLoader found = xmlGetExternalEntityLoader();
  xmlSetExternalEntityLoader(mine);
  // The loader can be judged only once the read has ended and done its own putting back.
  reading.join();
  EXPECT_EQ(xmlGetExternalEntityLoader(), mine);

  // Plays the host that sets back what it found during the read. After the next read that loader
  // must not be left in place as if it were the host's own.
  xmlSetExternalEntityLoader(found);
  parser->setInput(url, u"", u"");
  EXPECT_EQ(parser->next(), ZRXmlParser::START_TAG);
  EXPECT_NE(xmlGetExternalEntityLoader(), found);
  xmlSetExternalEntityLoader(hosts);
}

TEST_F(MsxmlParser, ABrokenStreamIsNoShortDocument) {
  // The text alone would be a complete document, so only the broken stream can cause the error.
  test::TrickleStream stream("<a/>", 5, test::TrickleStream::BREAKS);
  EXPECT_EQ(errorOf([&] { parser->setInput(stream, u"", u""); }).getErrorCode(), ERR_INPUT_STREAM);
}

// A file size limit fails the write as a full disk would.
TEST_F(MsxmlParser, ACopyThatCannotBeWrittenIsNoShortDocument) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // one again.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::istringstream stream("<a>" + std::string(100'000, 'x') + "</a>");
  const ZRError error = errorOf([&] { parser->setInput(stream, u"", u""); });
  // Comes before the expectations, so that the test framework's own output is not held to the
  // limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(error.getErrorCode(), ERR_OUTPUT_STREAM);
  EXPECT_EQ(parser->getEventType(), ZRXmlParser::END_DOCUMENT);
}

TEST_F(MsxmlParser, WalksADocumentThatTheHostLoaded) {
  IXMLDOMDocument2* created = nullptr;
  EXPECT_EQ(ZRMSXmlParser::searchMSXml(created, MSXML_6)->type, MSXML_6);
  EXPECT_EQ(ZRMSXmlParser::searchMSXml(created, MSXML_3)->type, MSXML_3);
  const UnicodeString path = write("a.xml", "<!DOCTYPE a [<!ENTITY e '<b/>'>]><a> &e;x</a>");
  ASSERT_TRUE(created->load({path.getBuffer(), size_t(path.length())}));
  // The space before the reference has no node of its own, so the reference is the first child.
  // Walking the document must replace it with what it holds, the element b.
  const auto* reference = created->getDocumentElement()->getFirstChild();
  EXPECT_EQ(reference->getNodeType(), platform::IXMLDOMNode::NODE_ENTITY_REFERENCE);
  EXPECT_EQ(ZRCStr(reference->getFirstChild()->getBaseName()), u"b");
  EXPECT_EQ(ZRCStr(reference->getNextSibling()->getNodeValue()), u"x");

  ZRDocument doc;
  doc.setParser(parser);
  parser->setInput(created);
  // The test gives up its reference before anything is read, so the parser has to hold one of its
  // own until load() is done.
  created->release();
  doc.load();
  EXPECT_EQ(test::xmlOf(doc), "<a><b/>x</a>");
}

TEST_F(MsxmlParser, TranslatesAFailingCall) {
  struct Failing : IXMLDOMDocument {
    // The object lives on the stack, so counting references must never delete it.
    int addRef() const override { return 1; }
    int release() const override { return 1; }
    const platform::IXMLDOMNode* getDocumentElement() const override {
      throw platform::ComError{u"why"};
    }
  } failing;
  parser->setInput(&failing);
  EXPECT_EQ(errorOf([&] { parser->next(); }).getMessage(),
            u"MSXML COM interfase exception.\nDescription :why\nSTART_DOCUMENT.");
  // The fixture's parser outlives the local object, so the input is closed while that still
  // exists.
  parser->closeStream();
}

}  // namespace
}  // namespace DAZodadeNS
