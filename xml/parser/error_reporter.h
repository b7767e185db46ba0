#pragma once

#include <bitset>
#include <istream>
#include <memory>
#include <string_view>

#include "dazodade/xml/parser.h"

#include "io/uri/opening.h"

namespace DAZodadeNS::markup {

class InputStack;

/// Opens a resource, or gives a null stream if it does not open. The address that comes with the
/// stream is that of the URI, unless a download was redirected.
using Opener = OpenedResource (*)(const ZRUri& uri);

/// The usual Opener: openUri() with the platform's limits.
OpenedResource openResource(const ZRUri& uri);

/// What the host has set, and what outlasts an input.
struct Settings {
  Opener open;
  std::bitset<ZRXmlParser::NO_POSITION_DESCRIPTION + 1> features{};
  ZRXmlParser::ErrorCallback callback = nullptr;
  void* userData = nullptr;
  /// The errors of an external DTD are thrown, except for these.
  bool callbackTakesOnlyExpansionErrors = false;
};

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
