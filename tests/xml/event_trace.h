// Writes down what a parser makes of an input, in a form that reads much like the input:
//
//   <p:a b=1>  </p:a>  [text]  !134 (an error given to the callback)  thrown 67
//
// and from nextToken(): cdata[x] &name[x] blank[ ] pi[x] comment[x] doctype[x].

#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dazodade/xml/xml_util.h"

#include "tests/support/support.h"

namespace DAZodadeNS::test {

struct Reading {
  bool byToken = false;
  bool withCallback = true;
  /// Elements and attributes show "{namespace}" in place of their prefixes.
  bool showsNamespaces = false;
  /// Each event and error is followed by "@line:column".
  bool showsPositions = false;
  /// Each error shows its message in place of its code.
  bool showsMessages = false;
  UnicodeString encoding{};
  UnicodeString baseUri{};
  std::vector<ZRXmlParser::Feature> features{};
  /// Called before the input is set.
  std::function<void(ZRXmlParser&)> setUp{};
};

/// The remaining events of a parser that has its input.
std::string traceRest(ZRXmlParser& parser, const Reading& reading = {});
std::string trace(std::istream& input, const Reading& reading = {});
/// Also checks that it makes no difference if the bytes arrive a few at a time.
std::string trace(const std::string& bytes, const Reading& reading = {});

struct TraceCase {
  std::string input;
  std::string expected;
};

void expectTraces(const std::vector<TraceCase>& cases, const Reading& reading = {});

std::string repeated(const std::string& text, int count);

}  // namespace DAZodadeNS::test
