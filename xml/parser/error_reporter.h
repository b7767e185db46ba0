#pragma once

#include <string_view>

#include "dazodade/xml/parser.h"

#include "xml/parser/settings.h"

namespace DAZodadeNS::markup {

class InputStack;

/// Gives a parse error its text, and hands it to the callback or throws it.
class ErrorReporter {
public:
  ErrorReporter(const Settings& settings, const InputStack& input,
                const ZRXmlParser::EventType& event)
      : settings_(settings), input_(input), event_(event) {}

  /// Returns only if a callback does.
  [[gnu::cold]] void report(ZRXmlErrorCode code, std::u16string_view first = {},
                            std::u16string_view second = {});

  UnicodeString describePosition() const;
  /// Whether the callback has been given an error.
  bool hasReported() const { return hasReported_; }

private:
  const Settings& settings_;
  const InputStack& input_;
  const ZRXmlParser::EventType& event_;
  bool hasReported_ = false;
};

}  // namespace DAZodadeNS::markup
