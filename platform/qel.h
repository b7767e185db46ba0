// Qel, the service that detects encodings and converts between them. Here ICU does the work.
//
// It knows every name that ICU does, and "ChineseGBK", "ChineseBIG5" and "KoreanKSC". "UTF-16" and
// "UTF-32" are little-endian unless a byte-order mark says otherwise. EUC-KR is read as the Windows
// code page that extends it, and written as itself, with the signs that Korea added in 1998.

#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace DAZodadeNS::platform {

/// What each CR, LF and CR LF becomes.
enum class QelLineFeed { LF = 0, CR = 1, CRLF = 2, UNCHANGED = 3 };

struct QelSourceOptions {
  /// A byte-order mark at the start is obeyed, and is no part of the text.
  bool byteOrderMark = false;
};

struct QelTargetOptions {
  /// Text in a Unicode form begins with one.
  bool byteOrderMark = false;
  /// A character that the encoding lacks may become a similar one.
  bool approximate = false;
  /// Failing that it becomes one of these, by its width.
  char16_t narrowSubstitute = u'?';
  char16_t wideSubstitute = u'?';
  QelLineFeed lineFeed = QelLineFeed::UNCHANGED;
};

struct QelState;

struct QelContext {
  enum Status { DONE = 0, FAILED = 1, OUTPUT_FULL = 2 };

  /// qelConvert() takes all of it, and keeps what it cannot deliver yet. The first input holds at
  /// least four bytes, unless it is the only one.
  std::string_view input;
  /// No input follows for now: an incomplete sequence is dropped, and an encoding with shift states
  /// returns to its first.
  bool flush = false;
  /// Receives whole characters only.
  std::span<char> output;

  size_t outputCount = 0;
  Status status = DONE;

  std::shared_ptr<QelState> state;
};

struct QelDetection {
  /// It may end in the middle of a character.
  std::string_view sample;

  std::string encoding;
  bool byteOrderMark = false;
};

enum class QelVerdict { NOT_TEXT = 0, FOUND = 1, UNDECIDED = 2 };

void qelSetTableDirectory(const char* directory);

/// These two open a conversion, in this order. Each says whether it knows the encoding.
bool qelOpenTarget(QelContext& context, const QelTargetOptions& options, const char* encoding);
bool qelSetSource(QelContext& context, const QelSourceOptions& options, const char* encoding);
/// Malformed input becomes U+FFFD.
void qelConvert(QelContext& context);
void qelClose(QelContext& context);

QelVerdict qelDetect(QelDetection& detection);

}  // namespace DAZodadeNS::platform
