// The document properties of a compound file (MS-OLEPS). Nothing is thrown, and one thread at a
// time uses an object.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/compound_file.h"
#include "dazodade/values/value.h"

namespace DAZodadeNS {

class PropertySetStream;

/// Reads one of the two property-set streams, and keeps its own copy of it. Each operation returns
/// SUCCEEDED or FAILED.
class ZR_API ZROleSummaryInformation {
public:
  enum Result : int { SUCCEEDED = 1, FAILED = -1 };

  /// What getProperty() serves. The counts, the code page and the security are integers.
  enum Property : uint32_t {
    CODE_PAGE = 1,
    TITLE = 2,
    SUBJECT = 3,
    AUTHOR = 4,
    KEYWORDS = 5,
    COMMENTS = 6,
    TEMPLATE = 7,
    LAST_AUTHOR = 8,
    REVISION_NUMBER = 9,
    PAGE_COUNT = 14,
    WORD_COUNT = 15,
    CHARACTER_COUNT = 16,
    APPLICATION_NAME = 18,
    SECURITY = 19,
  };

  ZROleSummaryInformation();
  ZROleSummaryInformation(const ZROleSummaryInformation&) = delete;
  ZROleSummaryInformation& operator=(const ZROleSummaryInformation&) = delete;
  ~ZROleSummaryInformation();

  /// For getProperty(). Without a code page that ICU knows, 8-bit strings are read as cp932; UTF-16
  /// ones need none.
  int initSummaryInformation(ZROleCompFile* file);
  /// For getHyperLinks().
  int initDocumentSummaryInformation(ZROleCompFile* file);
  /// Parses the stream that one of the two above has read, as they do.
  int getSummaryInformation();

  int getProperty(uint32_t id, ZRValue& value) const;
  /// Appends the targets and locations in the user-defined property "_PID_HLINKS".
  int getHyperLinks(std::vector<UnicodeString>& links) const;

private:
  int init(ZROleCompFile* file, const char* streamName);

  std::unique_ptr<PropertySetStream> stream_;
  bool documentSummary_ = false;
  /// The converter of 8-bit strings.
  std::string codePage_;
};

/// The four properties that most hosts want.
class ZR_API ZROlePropertySet {
public:
  /// A property that `file` lacks keeps the text that it had.
  void init(ZROleCompFile* file);

  const UnicodeString& getTitle() const { return title_; }
  const UnicodeString& getSubject() const { return subject_; }
  const UnicodeString& getAuthor() const { return author_; }
  const UnicodeString& getKeywords() const { return keywords_; }

private:
  UnicodeString title_;
  UnicodeString subject_;
  UnicodeString author_;
  UnicodeString keywords_;
};

}  // namespace DAZodadeNS
