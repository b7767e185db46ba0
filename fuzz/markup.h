#pragma once

#include <memory>
#include <sstream>

#include "fuzz/fuzz.h"
#include "xml/parser/parser_impl.h"

namespace DAZodadeNS::fuzz {

/// An input is a document and, after a form feed, the content of every external entity.
inline std::string s_externalText;

inline std::string_view takeDocument(std::string_view input) {
  const size_t end = input.find('\f');
  s_externalText = end == std::string_view::npos ? "" : input.substr(end + 1);
  return input.substr(0, end);
}

inline ZRPtr<ZRXmlParser> makeParser(bool html, bool withCallback) {
  ZRPtr<ZRXmlParser> parser = new ZRXmlParserImpl([](const ZRUri& uri) {
    return OpenedResource{
        s_externalText.empty() ? nullptr : std::make_unique<std::istringstream>(s_externalText),
        uri,
        {}};
  });
  if (html) parser->setParserType(NAME_HTML, NAME_HTML);
  if (withCallback) parser->setCallbackError([](const ZRError&, void*) {}, nullptr);
  return parser;
}

}  // namespace DAZodadeNS::fuzz
