#pragma once

#include <vector>

#include "dazodade/xml/document.h"

namespace DAZodadeNS {

/// One load: turns the events of the document's parser into nodes.
///
/// The host edits the tree between steps and from its hooks. So the builder holds every node that
/// it may come back to, and remembers for each open tag where loading stood before it: there it
/// goes on if the element has been taken out of the tree.
class TreeBuilder {
public:
  TreeBuilder(ZRDocument& document, ZRNode& root);

  /// Builds one node. Null at the end, and when it is called from one of the step's own hooks.
  /// An error ends the load.
  ZRNode* step();
  /// Ends the load where it is: the tree keeps what was built, and none of it is loading any more.
  void end();
  /// Lets go of the open elements that the host has thrown away; their content is then skipped.
  void forgetDiscardedElements();
  /// No step reads on.
  void halt() { isActive_ = false; }

  bool isStepping() const { return isStepping_; }
  ZRNode* lastNode() const { return last_.node; }

private:
  /// The reference is null for a node that is not ours to count: the document, or a variable.
  struct Held {
    ZRNode* node = nullptr;
    ZRPtr<ZRNode> reference;
  };

  Held hold(ZRNode* node) const;
  void moveTo(ZRNode* node);
  void forgetIfDiscarded(Held& held) const;

  ZRNode* readOn();
  void continueFromLastNode();
  ZRNode* handle(ZRXmlParser::EventType event);
  ZRXmlParser::EventType nextEvent();
  ZRNode* openElement();
  bool canHoldElement() const;
  ZRPtr<ZRElement> createElement();
  ZRNode* addText();
  void closeElement();
  void finish();

  ZRDocument& document_;
  ZRPtr<ZRXmlParser> parser_;
  // The node that is being filled; null within a discarded element.
  Held current_;
  // What current_ was at each start tag that is still open.
  std::vector<Held> outer_;
  Held last_;
  // The parser's depth at the refused element whose content is being dropped, or 0.
  int skipDepth_ = 0;
  bool isActive_ = true;
  bool isStepping_ = false;
  bool lastIsNew_ = true;
};

}  // namespace DAZodadeNS
