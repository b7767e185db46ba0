#include "platform/qel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

namespace DAZodadeNS::platform {
namespace {

using namespace std::literals;
using Converter = icu::LocalUConverterPointer;

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

// How many characters' worth ICU may hold back from one call and add to the next.
constexpr size_t kCarriedCharacters = 10;

constexpr std::u16string_view kLineEnds[] = {u"\n", u"\r", u"\r\n"};

// ICU's name for EUC-KR, and that of the Windows code page which extends it.
constexpr char kEucKr[] = "ibm-970";
constexpr char kWindowsKorean[] = "windows-949";

constexpr std::pair<const char*, const char*> kOwnNames[] = {
    {"ChineseGBK", "GBK"},
    {"ChineseBIG5", "Big5"},
    {"KoreanKSC", kWindowsKorean},
};

// The forms whose name leaves the byte order open.
struct UnicodeForm {
  UConverterType type;
  const char* littleEndian;
  const char* bigEndian;
  std::string_view bigEndianMark;
};

constexpr UnicodeForm kUnicodeForms[] = {
    {UCNV_UTF16, "UTF-16LE", "UTF-16BE", "\xFE\xFF"sv},
    {UCNV_UTF32, "UTF-32LE", "UTF-32BE", "\0\0\xFE\xFF"sv},
};

constexpr UConverterType kTypesWithMark[] = {UCNV_UTF8, UCNV_UTF16_LittleEndian,
                                             UCNV_UTF16_BigEndian, UCNV_UTF32_LittleEndian,
                                             UCNV_UTF32_BigEndian};

// ICU's Japanese tables read six characters of JIS X 0208 as Windows does. That is right for
// Shift_JIS only, and leaves no way to write the wave dash of the standard.
constexpr std::u16string_view kJisCharacters = u"\u301C\u2016\u2212\u00A2\u00A3\u00AC";
constexpr std::u16string_view kWindowsCharacters = u"\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2";
// In EUC-JP it leads the characters of JIS X 0212.
constexpr char kSingleShift3 = '\x8F';

bool hasNameBeginning(const Converter& converter, std::string_view prefix) {
  UErrorCode error = U_ZERO_ERROR;
  return std::string_view(ucnv_getName(converter.getAlias(), &error)).starts_with(prefix);
}

bool followsJis(const Converter& converter) {
  return hasNameBeginning(converter, "euc-jp") || hasNameBeginning(converter, "ISO_2022,locale=ja");
}

bool isJapanese(const Converter& converter) {
  return followsJis(converter) || hasNameBeginning(converter, "ibm-943");
}

void translate(std::span<char16_t> text, std::u16string_view from, std::u16string_view to) {
  for (size_t i = 0; i < from.size(); ++i) std::ranges::replace(text, from[i], to[i]);
}

Converter openConverter(const char* name) {
  if (!name || !*name) return Converter();
  for (const auto& [ours, theirs] : kOwnNames)
    if (ucnv_compareNames(name, ours) == 0) name = theirs;
  UErrorCode error = U_ZERO_ERROR;
  return Converter(ucnv_open(name, &error));
}

// `start` is how the bytes begin, if a byte-order mark may be there.
void settleByteOrder(Converter& converter, std::string_view start) {
  for (const UnicodeForm& form : kUnicodeForms) {
    if (converter.isValid() && ucnv_getType(converter.getAlias()) == form.type)
      converter =
          openConverter(start.starts_with(form.bigEndianMark) ? form.bigEndian : form.littleEndian);
  }
}

bool isFault(UConverterCallbackReason reason) {
  return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

// ICU's own choice is often U+001A, which XML forbids.
void replaceMalformed(const void* /*context*/, UConverterToUnicodeArgs* arguments,
                      const char* /*bytes*/, int32_t /*length*/, UConverterCallbackReason reason,
                      UErrorCode* error) {
  if (!isFault(reason)) return;
  if (std::exchange(*error, U_ZERO_ERROR) != U_TRUNCATED_CHAR_FOUND)
    ucnv_cbToUWriteUChars(arguments, &kReplacementCharacter, 1, 0, error);
}

bool isWide(UChar32 c) {
  const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

struct Substitution {
  QelTargetOptions options;
  /// Where to look for a character that the encoding's table lacks, or null.
  UConverter* extension = nullptr;
};

// Of a character, in any of ICU's encodings.
constexpr size_t kLongestCode = 8;

bool isEucKrCode(std::string_view bytes) {
  constexpr unsigned char kFirstByte = 0xA1;
  return bytes.size() == 2 && std::ranges::all_of(bytes, [](char byte) {
           return static_cast<unsigned char>(byte) >= kFirstByte;
         });
}

// ICU's EUC-KR lacks what Korea added to it in 1998, such as the euro sign. The Windows code page
// has those at the same codes, and much that EUC-KR has no code for, which must not come through.
bool writeFromExtension(UConverter* extension, UConverterFromUnicodeArgs* arguments, UChar32 c,
                        UErrorCode* error) {
  if (!extension) return false;
  UChar units[U16_MAX_LENGTH];
  int32_t length = 0;
  U16_APPEND_UNSAFE(units, length, c);
  char bytes[kLongestCode];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t size = ucnv_fromUChars(extension, bytes, sizeof bytes, units, length, &status);
  if (U_FAILURE(status) || !isEucKrCode({bytes, static_cast<size_t>(size)})) return false;
  ucnv_cbFromUWriteBytes(arguments, bytes, size, 0, error);
  return true;
}

// If the encoding lacks the wide substitute too, ICU calls again with that.
void substitute(const void* context, UConverterFromUnicodeArgs* arguments, const UChar* /*units*/,
                int32_t /*length*/, UChar32 c, UConverterCallbackReason reason, UErrorCode* error) {
  if (!isFault(reason)) return;
  const auto& [options, extension] = *static_cast<const Substitution*>(context);
  *error = U_ZERO_ERROR;
  if (c == options.narrowSubstitute) return;
  if (reason == UCNV_UNASSIGNED && writeFromExtension(extension, arguments, c, error)) return;
  const char16_t* unit = isWide(c) && c != options.wideSubstitute ? &options.wideSubstitute
                                                                  : &options.narrowSubstitute;
  ucnv_cbFromUWriteUChars(arguments, &unit, unit + 1, 0, error);
}

// Runs one of ICU's two conversions over all of `input`, and appends what comes of it. With
// `offsets`, each unit of the output gets the index in `input` where its character began, or -1 if
// it began in an earlier input.
template <class Convert, class From, class To>
bool convertAll(Convert convert, Converter& converter, std::basic_string_view<From> input,
                size_t expectedSize, bool flush, std::basic_string<To>& output,
                std::vector<int32_t>* offsets = nullptr) {
  const From* next = input.data();
  UErrorCode error = U_BUFFER_OVERFLOW_ERROR;
  while (error == U_BUFFER_OVERFLOW_ERROR) {
    error = U_ZERO_ERROR;
    const size_t start = output.size();
    const auto taken = static_cast<int32_t>(next - input.data());
    output.resize(start + expectedSize);
    if (offsets) offsets->resize(output.size());
    To* end = output.data() + start;
    convert(converter.getAlias(), &end, output.data() + output.size(), &next,
            input.data() + input.size(), offsets ? offsets->data() + start : nullptr, flush,
            &error);
    output.resize(end - output.data());
    if (!offsets) continue;
    offsets->resize(output.size());
    // ICU counts from where this call began.
    for (size_t i = start; i < output.size(); ++i)
      if ((*offsets)[i] >= 0) (*offsets)[i] += taken;
  }
  return U_SUCCESS(error);
}

class Decoder {
public:
  bool open(const QelSourceOptions& options, const char* encoding) {
    mayHaveMark_ = options.byteOrderMark;
    converter_ = openConverter(encoding);
    // Text labelled EUC-KR, also by the detector, is often in the Windows code page, which holds
    // EUC-KR at the same codes: so it is read as that, as the WHATWG Encoding Standard does.
    if (converter_.isValid() && hasNameBeginning(converter_, kEucKr))
      converter_ = openConverter(kWindowsKorean);
    return converter_.isValid();
  }

  bool decode(std::string_view input, bool flush, std::u16string& text) {
    if (!isStarted_ && input.empty()) return true;
    if (!std::exchange(isStarted_, true)) start(input);
    const size_t start = text.size();
    const bool isJis = followsJis(converter_);
    const bool succeeded =
        convertAll(ucnv_toUnicode, converter_, input, input.size() + kCarriedCharacters, flush,
                   text, isJis ? &offsets_ : nullptr);
    if (succeeded && isJis) readAsJis(std::span(text).subspan(start), input);
    if (text.size() > start && std::exchange(mayHaveMark_, false) && text[start] == kByteOrderMark)
      text.erase(start, 1);
    return succeeded;
  }

private:
  void start(std::string_view input) {
    settleByteOrder(converter_, mayHaveMark_ ? input : "");
    UErrorCode error = converter_.isValid() ? U_ZERO_ERROR : U_MEMORY_ALLOCATION_ERROR;
    ucnv_setToUCallBack(converter_.getAlias(), replaceMalformed, nullptr, nullptr, nullptr, &error);
  }

  // The six characters come back as JIS X 0208 has them. The same code points from JIS X 0212,
  // whose characters follow the single shift, are right as ICU gives them.
  void readAsJis(std::span<char16_t> text, std::string_view input) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int32_t offset = offsets_[i];
      const bool isSupplementary =
          offset < 0 ? carriesSingleShift_ : input[offset] == kSingleShift3;
      if (!isSupplementary) translate(text.subspan(i, 1), kWindowsCharacters, kJisCharacters);
    }
    // A character of three bytes that an input cuts short begins in its last two.
    carriesSingleShift_ =
        input.substr(input.size() - std::min<size_t>(input.size(), 2)).find(kSingleShift3) !=
        std::string_view::npos;
  }

  Converter converter_;
  bool mayHaveMark_ = false;
  bool isStarted_ = false;
  std::vector<int32_t> offsets_;
  bool carriesSingleShift_ = false;
};

class Encoder {
public:
  bool open(const QelTargetOptions& options, const char* encoding) {
    options_ = options;
    converter_ = openConverter(encoding);
    settleByteOrder(converter_, "");
    if (converter_.isNull()) return false;
    UConverter* converter = converter_.getAlias();
    UErrorCode error = U_ZERO_ERROR;
    if (hasNameBeginning(converter_, kEucKr)) {
      extension_ = openConverter(kWindowsKorean);
      ucnv_setFromUCallBack(extension_.getAlias(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr,
                            nullptr, &error);
    }
    substitution_ = {options, extension_.getAlias()};
    ucnv_setFromUCallBack(converter, substitute, &substitution_, nullptr, nullptr, &error);
    ucnv_setFallback(converter, static_cast<UBool>(options.approximate));
    owesMark_ =
        options.byteOrderMark && std::ranges::count(kTypesWithMark, ucnv_getType(converter)) > 0;
    return true;
  }

  void add(std::u16string_view text) {
    if (text.empty()) return;
    text_.erase(0, std::exchange(position_, 0));
    if (std::exchange(owesMark_, false)) text_ += kByteOrderMark;
    if (const auto mode = static_cast<size_t>(options_.lineFeed); mode < std::size(kLineEnds))
      addWithLineEnd(text, kLineEnds[mode]);
    else
      text_ += text;
    if (isJapanese(converter_)) translate(text_, kJisCharacters, kWindowsCharacters);
    isFlushed_ = false;
  }

  QelContext::Status deliver(std::span<char> output, bool flush, size_t& count) {
    while (bytes_.size() <= output.size() - count) {
      count += bytes_.copy(output.data() + count, bytes_.size());
      bytes_.clear();
      if (position_ == text_.size() && (!flush || isFlushed_)) return QelContext::DONE;
      if (!encodeFor(output.size() - count)) return QelContext::FAILED;
    }
    return QelContext::OUTPUT_FULL;
  }

private:
  void addWithLineEnd(std::u16string_view text, std::u16string_view lineEnd) {
    for (const char16_t c : text) {
      if (c != '\r' && c != '\n')
        text_ += c;
      else if (c == '\r' || !isAfterReturn_)
        text_ += lineEnd;
      isAfterReturn_ = c == '\r';
    }
  }

  // ICU would cut a character in two to fill the room. So it gets only what is sure to fit, and
  // near the end one code unit at a time. With no text left, this is the flush.
  bool encodeFor(size_t room) {
    const auto unitSize = static_cast<size_t>(ucnv_getMaxCharSize(converter_.getAlias()));
    const size_t units = std::max(room / unitSize, kCarriedCharacters + 1) - kCarriedCharacters;
    const std::u16string_view batch = std::u16string_view(text_).substr(position_, units);
    position_ += batch.size();
    isFlushed_ = batch.empty();
    return convertAll(ucnv_fromUnicode, converter_, batch,
                      (batch.size() + kCarriedCharacters) * unitSize, isFlushed_, bytes_);
  }

  QelTargetOptions options_;
  Converter converter_;
  Converter extension_;
  Substitution substitution_;
  std::u16string text_;
  size_t position_ = 0;
  std::string bytes_;
  bool owesMark_ = false;
  bool isAfterReturn_ = false;
  bool isFlushed_ = true;
};

}  // namespace

struct QelState {
  Decoder decoder;
  Encoder encoder;
  std::u16string decoded;
};

// ICU carries its tables with it.
void qelSetTableDirectory(const char* /*directory*/) {}

bool qelOpenTarget(QelContext& context, const QelTargetOptions& options, const char* encoding) {
  context.state = std::make_shared<QelState>();
  return context.state->encoder.open(options, encoding);
}

bool qelSetSource(QelContext& context, const QelSourceOptions& options, const char* encoding) {
  return context.state->decoder.open(options, encoding);
}

void qelConvert(QelContext& context) {
  auto& [decoder, encoder, decoded] = *context.state;
  context.outputCount = 0;
  context.status = QelContext::FAILED;
  decoded.clear();
  if (!decoder.decode(std::exchange(context.input, {}), context.flush, decoded)) return;
  encoder.add(decoded);
  context.status = encoder.deliver(context.output, context.flush, context.outputCount);
}

void qelClose(QelContext& context) {
  context.state.reset();
}

}  // namespace DAZodadeNS::platform
