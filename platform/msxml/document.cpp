/*
 * Implements the DOM document as a reference-counted object around one parsed tree. The caller
 * sets the options, then load() fetches and parses the address into a new tree, and the outcome is
 * read through getDocumentElement() or getParseError(). Options that would need background loading
 * or validation are refused with a ComError.
 */
#include "platform/msxml/document.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <unicode/unistr.h>

#include "platform/msxml/reader.h"
#include "platform/msxml/source.h"
#include "platform/msxml/tree.h"

namespace DAZodadeNS::platform {
namespace {

class DomDocument final : public IXMLDOMDocument2 {
public:
  int addRef() const override { return ++references_; }
  int release() const override {
    // The count is taken into a local because the member is gone after the delete.
    const int count = --references_;
    if (count == 0) delete this;
    return count;
  }

  const IXMLDOMNode* getDocumentElement() const override {
    return tree_ ? tree_->documentElement() : nullptr;
  }

  void setAsync(bool on) override {
    if (on) throw ComError{u"Loading in the background is not supported."};
  }
  void setValidateOnParse(bool on) override {
    if (on) throw ComError{u"Validation is not supported."};
  }
  void setProperty(std::u16string_view name, bool /*value*/) override {
    if (name != u"ServerHTTPRequest") throw ComError{u"Unknown property: " + std::u16string(name)};
  }
  void setPreserveWhiteSpace(bool on) override { preserveWhiteSpace_ = on; }
  void setResolveExternals(bool on) override { resolveExternals_ = on; }

  bool load(std::u16string_view address) override {
    // The old tree and error go first, so a failed load leaves no root element from the document
    // before.
    tree_.reset();
    error_ = {};
    std::string utf8;
    icu::UnicodeString(address.data(), static_cast<int32_t>(address.size())).toUTF8String(utf8);
    try {
      auto tree = std::make_unique<DomTree>(preserveWhiteSpace_);
      readDocument(fetchSource(utf8), resolveExternals_, *tree);
      // Reached only if the whole document was read; a partly built tree is dropped with the local
      // pointer. Exceptions other than LoadFailure pass on to the caller.
      tree_ = std::move(tree);
    } catch (const LoadFailure& failure) {
      error_ = {widen(failure.reason), failure.line, failure.column};
    }
    return tree_ != nullptr;
  }
  IXMLDOMParseError getParseError() const override { return error_; }

private:
  // Starts at 1 for the creator, whose release() balances it without an addRef().
  mutable std::atomic<int> references_ = 1;
  bool preserveWhiteSpace_ = false;
  bool resolveExternals_ = false;
  std::unique_ptr<DomTree> tree_;
  IXMLDOMParseError error_;
};

}  // namespace

IXMLDOMDocument2* createDomDocument(const ClassId& id) {
  constexpr ClassId kKnown[] = {kDomDocument60, kDomDocument50, kDomDocument40, kDomDocument30};
  const bool isKnown = std::ranges::find(kKnown, id.text, &ClassId::text) != std::end(kKnown);
  return isKnown ? new DomDocument : nullptr;
}

}  // namespace DAZodadeNS::platform
