/*
 * Checks how ZRError classifies, formats and throws errors, and how throwCommonError() turns a
 * code, a function number and up to two arguments into a message and a source. Most tests run a
 * table of cases, and errorOf() hands back the error that a call throws. The message texts are
 * compared in full, because they are part of what callers see. ZRMessage, which fills numbered
 * patterns, is tested at the end.
 */
#include "dazodade/foundation/error.h"

#include <map>
#include <stdexcept>

#include "dazodade/foundation/message.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

using test::errorOf;

TEST(Error, OnlyTheFatalLevelIsThrown) {
  // Pairs a code with its level, where 0 is the fatal one. The codes 0x081 and 0x181 share level
  // 0, and 0x201 and 0x280 share 0x200.
  const std::pair<unsigned short, int> cases[] = {
      {0x081, 0},     {0x181, 0},     {0x201, 0x200}, {0x280, 0x200},
      {0x301, 0x300}, {0x781, 0x380}, {0x1C05, 0},
  };
  for (const auto& [code, level] : cases) {
    ZRError error;
    error.setErrorCode(code);
    EXPECT_EQ(getErrorLevel(code), level) << code;
    // The category is the upper six bits: 0x781 belongs to 0x400 and 0x1C05 to 0x1C00.
    EXPECT_EQ(error.getErrorCategory(), code & 0xFC00) << code;
    // A fatal error arrives with its own code. For the other levels nothing is thrown, and
    // errorOf() gives an error whose code is 0.
    EXPECT_EQ(errorOf([&] { error.throwFatalError(); }).getErrorCode(), level ? 0 : code);
  }
  // An error that was never set must not be thrown either.
  EXPECT_NO_THROW(ZRError().throwFatalError());
}

TEST(Error, MessageCarriesThePositionAndGivesItBack) {
  // A line or column of -1 is left out, but -2 is printed like any other number. The comma after a
  // position stays even when no URI follows.
  const struct {
    int line, column;
    UnicodeString uri, expected;
  } cases[] = {
      {-1, -1, u"", u"bad"},
      {12, 5, u"a.xml", u"bad\nLine 12, Col 5, a.xml"},
      {3, -1, u"", u"bad\nLine 3, "},
      {-1, -2, u"a.xml", u"bad\nCol -2, a.xml"},
  };
  for (const auto& [line, column, uri, expected] : cases) {
    ZRError error(1, u"bad", u"", line, column, uri);
    EXPECT_EQ(error.getMessage(), expected);
    // Passing the full message back in must split the position off again, otherwise it would
    // appear twice in the next getMessage().
    error.setMessage(error.getMessage());
    EXPECT_EQ(error.getRawMessage(), u"bad");
  }
}

TEST(Error, AppendsWholeLines) {
  ZRError error;
  // The empty line adds neither text nor a line break, so the result is not "a\n\nb".
  for (const char16_t* line : {u"a", u"", u"b"}) error.appendMessage(line);
  EXPECT_EQ(error.getMessage(), u"a\nb");
}

TEST(Error, RaiserBuildsTextAndSource) {
  // An empty argument changes the wording: code 3 says "arg is null" and code 11 ends without a
  // colon. Function numbers 23 and -1 give no source. Sources are compared letter for letter,
  // "startDocumen" and "endTagt" included.
  const struct {
    unsigned short code;
    int function;
    UnicodeString arg, message, source;
  } cases[] = {
      {3, 8, u"", u"SYSTEM ERROR: arg is null.", u"DAZodadeNS::ZRNode::removeChild"},
      {11, 23, u"", u"SYSTEM ERROR: Cannot set a value on node type.", u""},
      {15, 22, u"a", u"SYSTEM ERROR: End tag 'a' does not match the start tag 'b'.",
       u"DAZodadeNS::ZRXmlSerializerImpl::endTagt"},
      {12, 20, u"", u"SYSTEM ERROR: startDocument() must be called just after setOutput().",
       u"DAZodadeNS::ZRXmlSerializerImpl::startDocumen"},
      {13, 21, u"", u"SYSTEM ERROR: attribute() must be called just after startTag().",
       u"DAZodadeNS::ZRXmlSerializerImpl::attributeSub"},
      {70, 26, u"x", u"Input stream error: x", u"DAZodadeNS::ZRTempFile"},
      {67, -1, u"/f", u"Cannot open file: /f", u""},
      {5, 27, u"", u"SYSTEM ERROR: ZRErrorCodeCOMMON", u""},
  };
  for (const auto& c : cases) {
    // The second argument is the same for each case, but only the text of code 15 uses it.
    const ZRError error = errorOf([&] { throwCommonError(c.code, c.function, c.arg, u"b"); });
    EXPECT_EQ(error.getErrorCode(), c.code);
    EXPECT_EQ(error.getMessage(), c.message);
    EXPECT_EQ(error.getSource(), c.source);
  }
}

// Hosts show these texts and match on them, so each must stand exactly as it is.
TEST(Error, EveryCodeKeepsItsText) {
  const std::map<unsigned short, UnicodeString> texts = {
      {3, u"SYSTEM ERROR: x is null."},
      {4, u"SYSTEM ERROR: Argument is out of range."},
      {6, u"SYSTEM ERROR: x is created from a different document."},
      {7, u"SYSTEM ERROR: x is not an ZRAttr object."},
      {8,
       u"SYSTEM ERROR: x is an ZRAttr that is already an attribute of another ZRElement object."},
      {9, u"SYSTEM ERROR: x is not a child of this node."},
      {11, u"SYSTEM ERROR: Cannot set a value on node type: x"},
      {12, u"SYSTEM ERROR: startDocument() must be called just after setOutput()."},
      {13, u"SYSTEM ERROR: attribute() must be called just after startTag()."},
      {14, u"SYSTEM ERROR: Unexpected endTag()."},
      {15, u"SYSTEM ERROR: End tag 'x' does not match the start tag 'y'."},
      {16, u"SYSTEM ERROR: Unexpected docdecl()."},
      {18, u"SYSTEM ERROR: Unsupported node type."},
      {67, u"Cannot open file: x"},
      {68, u"Unexpected end of input stream: x"},
      {69, u"Output stream is not set."},
      {70, u"Input stream error: x"},
      {71, u"Output stream error."},
      {77, u"Cannot remove temporary file: x"},
      {78, u"Cannot create temporary file: x"},
  };
  // Codes missing from the map are tried too, and must give the common text while keeping their
  // own number.
  for (unsigned short code = 0; code <= 80; ++code) {
    const auto text = texts.find(code);
    const ZRError error = errorOf([&] { throwCommonError(code, 0, u"x", u"y"); });
    EXPECT_EQ(error.getErrorCode(), code);
    EXPECT_EQ(error.getMessage(),
              text == texts.end() ? u"SYSTEM ERROR: ZRErrorCodeCOMMON" : text->second)
        << code;
  }
  // Without an argument the colon goes as well, and a full stop ends the sentence.
  EXPECT_EQ(errorOf([] { throwCommonError(68, 10); }).getMessage(),
            u"Unexpected end of input stream.");
}

TEST(Error, TranslatesStandardExceptions) {
  EXPECT_EQ(ZRError(std::bad_alloc(), u"f").getMessage(), u"Out of memory.");
  // The text of a standard exception is a string of bytes, and its é must come back as one
  // character. The name u"f" shows up in neither message.
  const ZRError error(std::runtime_error("né"), u"f");
  EXPECT_EQ(error.getErrorCode(), 2);
  EXPECT_EQ(error.getMessage(), u"C++ exception: né");
}

TEST(Message, FillsThePatternAndSurvivesABadOne) {
  // Arguments are chosen by number and not by order, so {3} takes the fourth, and the unused third
  // does no harm.
  EXPECT_EQ(ZRMessage("{3} {0}{1}", u"a", u"b", u"c", u"d").toString(), u"d ab");
  // The brace is never closed, which makes the pattern invalid: the result is an empty string, not
  // an exception.
  EXPECT_EQ(ZRMessage(u"{0", u"a").toString(), u"");
}

}  // namespace
}  // namespace DAZodadeNS
