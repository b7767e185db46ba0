#pragma once

#include "dazodade/foundation/name.h"

namespace DAZodadeNS::markup {

/// Whether an input is XML, XHTML or HTML. The answer can change until the root element is known.
class Syntax {
public:
  struct Evidence {
    // From the host, and kept from one input to the next.
    ZRName parserType = NAME_AUTO;
    ZRName streamType = NAME_HTML;
    UnicodeString contentType;  ///< In lower case, as is the extension.
    UnicodeString extension;

    struct Document {
      bool hasXmlDeclaration = false;
      bool doctypeNamesHtml = false;
      bool hasHtmlPublicId = false;
      bool rootIsCalledHtml = false;
      ZRName rootNamespace{};
    } document;
  };

  bool isHtml() const { return isHtml_; }
  bool isXhtml() const { return isXhtml_; }

  const Evidence& evidence() const { return evidence_; }
  /// Lets `change` alter the evidence, and decides afresh.
  template <class Change>
  void revise(const Change& change) {
    change(evidence_);
    decide();
  }

private:
  void decide();

  Evidence evidence_;
  bool isHtml_ = false;
  bool isXhtml_ = false;
};

}  // namespace DAZodadeNS::markup
