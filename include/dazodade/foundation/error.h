// The library reports a failure by throwing a ZRError. Running out of memory is the one exception:
// it travels as std::bad_alloc.

#pragma once

#include <exception>
#include <new>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// The codes of the usage, stream and file errors. The parsers' codes are declared with them.
enum ZRErrorCode : unsigned short {
  ERR_NONE = 0,
  ERR_OUT_OF_MEMORY = 1,
  ERR_CPP_EXCEPTION = 2,

  ERR_NULL_ARGUMENT = 3,
  ERR_OUT_OF_RANGE = 4,
  ERR_WRONG_DOCUMENT = 6,
  ERR_NOT_AN_ATTRIBUTE = 7,
  ERR_ATTRIBUTE_IN_USE = 8,
  ERR_NOT_A_CHILD = 9,
  ERR_INVALID_OPERATION = 11,  ///< The object's type or state does not allow the operation.
  ERR_MISPLACED_START_DOCUMENT = 12,
  ERR_MISPLACED_ATTRIBUTE = 13,
  ERR_UNEXPECTED_END_TAG = 14,
  ERR_END_TAG_MISMATCH = 15,
  ERR_UNEXPECTED_DOCDECL = 16,
  ERR_UNSUPPORTED_NODE_TYPE = 18,

  ERR_CANNOT_OPEN_FILE = 67,
  ERR_UNEXPECTED_END_OF_INPUT = 68,
  ERR_OUTPUT_NOT_SET = 69,
  ERR_INPUT_STREAM = 70,
  ERR_OUTPUT_STREAM = 71,
  ERR_CANNOT_REMOVE_TEMP_FILE = 77,
  ERR_CANNOT_CREATE_TEMP_FILE = 78,
};

/// The functions that throwCommonError() can name as the source of an error.
enum ZRErrorFunction : int {
  FN_DOCUMENT_LOAD_NEXT_NODE = 0,
  FN_DOCUMENT_DO_SAVE = 1,
  FN_ATTR_MAP_SET_NAMED_ITEM = 2,
  FN_ATTR_MAP_SET_NAMED_ITEM_NS = 3,
  FN_ELEMENT_REMOVE_ATTRIBUTE_NODE = 4,
  FN_NODE_SET_NODE_VALUE = 5,
  FN_NODE_INSERT_BEFORE = 6,
  FN_NODE_REPLACE_CHILD = 7,
  FN_NODE_REMOVE_CHILD = 8,
  FN_NODE_APPEND_CHILD = 9,
  FN_PARSER_CHECK_STREAM = 10,
  FN_PARSER_PUSH_STREAM = 11,
  FN_PARSER_SET_INPUT = 12,
  FN_PARSER_IS_WHITESPACE = 13,
  FN_PARSER_IS_EMPTY_ELEMENT_TAG = 14,
  FN_PARSER_GET_ATTRIBUTE_NAMESPACE = 15,
  FN_PARSER_GET_ATTRIBUTE_NAME = 16,
  FN_PARSER_GET_ATTRIBUTE_PREFIX = 17,
  FN_PARSER_GET_ATTRIBUTE_VALUE = 18,
  FN_SERIALIZER_SET_OUTPUT = 19,
  FN_SERIALIZER_START_DOCUMENT = 20,
  FN_SERIALIZER_ATTRIBUTE = 21,
  FN_SERIALIZER_END_TAG = 22,
  FN_SERIALIZER_DOCDECL = 23,
  FN_SERIALIZER_CHECK_STREAM = 24,
  FN_MSXML_PARSER = 25,
  FN_TEMP_FILE = 26,
};

/// How grave an error is; it is encoded in the error's code. All that the library throws is fatal.
enum ZRErrorLevel : unsigned short {
  LEVEL_FATAL = 0x000,
  LEVEL_RECOVERABLE = 0x200,
  LEVEL_WARNING = 0x300,
  LEVEL_INFORMATION = 0x380,
};

/// The top six bits of a code. They are 0 in the library's codes, and free for a host's.
enum ZRErrorCategory : unsigned short {
  CATEGORY_COMMON = 0,
  CATEGORY_MASK = 0xFC00,
};

ZR_API ZRErrorLevel getErrorLevel(unsigned short code);

/// The record of an error, thrown by value.
class ZR_API ZRError {
public:
  /// The line or column of an error that has none.
  static constexpr int NO_POSITION = -1;

  ZRError() = default;
  ZRError(unsigned short code, const UnicodeString& rawMessage, const UnicodeString& source,
          int line, int column, const UnicodeString& uri);

  /// These let a host turn a standard exception into this record.
  ZRError(const std::bad_alloc& cause, const UnicodeString& source);
  ZRError(const std::exception& cause, const UnicodeString& source);

  unsigned short getErrorCode() const { return errorCode_; }
  void setErrorCode(unsigned short code) { errorCode_ = code; }
  ZRErrorCategory getErrorCategory() const { return ZRErrorCategory(errorCode_ & CATEGORY_MASK); }

  /// The message without the position.
  const UnicodeString& getRawMessage() const { return rawMessage_; }
  void setRawMessage(const UnicodeString& text) { rawMessage_ = text; }

  /// The qualified name of the function that failed, or empty.
  const UnicodeString& getSource() const { return source_; }
  void setSource(const UnicodeString& source) { source_ = source; }

  int getLineNumber() const { return lineNumber_; }
  void setLineNumber(int line) { lineNumber_ = line; }
  int getColumnNumber() const { return columnNumber_; }
  void setColumnNumber(int column) { columnNumber_ = column; }
  const UnicodeString& getUri() const { return uri_; }
  void setUri(const UnicodeString& uri) { uri_ = uri; }

  /// "Line 12, Col 5, " and the URI, less whatever is absent.
  UnicodeString getPositionDescription() const;
  /// The raw message and, on a line of its own, the position if there is one.
  UnicodeString getMessage() const;
  /// The inverse of getMessage(): a last line that is this error's position is cut off.
  void setMessage(const UnicodeString& text);
  /// Adds `text`, unless it is empty, as a new line of the raw message.
  void appendMessage(const UnicodeString& text);

  /// Throws a copy of this record if it holds an error of the fatal level.
  void throwFatalError() const;

private:
  unsigned short errorCode_ = ERR_NONE;
  UnicodeString rawMessage_;
  UnicodeString source_;
  int lineNumber_ = NO_POSITION;
  int columnNumber_ = NO_POSITION;
  UnicodeString uri_;
};

/// Throws the ZRError for a ZRErrorCode with its built-in text, into which the arguments go.
[[noreturn]] ZR_API void throwCommonError(unsigned short code, int functionId,
                                          const UnicodeString& arg = ZREmptyString::EMPTY_VALUE,
                                          const UnicodeString& arg2 = ZREmptyString::EMPTY_VALUE);

/// The qualified name of a ZRErrorFunction; empty for one that has none.
ZR_API UnicodeString getErrorFunctionName(int functionId);

}  // namespace DAZodadeNS
