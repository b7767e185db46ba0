#include <algorithm>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include "platform/qel.h"

namespace DAZodadeNS::platform {
namespace {

using namespace std::literals;

// UTF-32LE comes before UTF-16LE, whose mark begins the same.
constexpr std::pair<std::string_view, const char*> kByteOrderMarks[] = {
    {"\xEF\xBB\xBF"sv, "UTF-8"}, {"\xFF\xFE\0\0"sv, "UTF-32LE"}, {"\0\0\xFE\xFF"sv, "UTF-32BE"},
    {"\xFF\xFE"sv, "UTF-16LE"},  {"\xFE\xFF"sv, "UTF-16BE"},
};

// Of 100. Below this, bytes with zeros among them are rather no text at all.
constexpr int kConfidenceForWideText = 20;

// The sample may end in the middle of a character.
bool decodesCleanly(std::string_view sample, const char* encoding) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::LocalUConverterPointer converter(ucnv_open(encoding, &error));
  ucnv_setToUCallBack(converter.getAlias(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                      &error);
  std::u16string text(2 * sample.size(), u'\0');
  char16_t* end = text.data();
  const char* next = sample.data();
  ucnv_toUnicode(converter.getAlias(), &end, end + text.size(), &next, next + sample.size(),
                 nullptr, false, &error);
  return U_SUCCESS(error);
}

// EUC-KR is read as the Windows code page, which holds it and the syllables it lacks.
const char* readingOf(std::string_view name) {
  return name == "EUC-KR" ? "windows-949" : name.data();
}

bool hasZeros(std::string_view sample) {
  return sample.find('\0') != std::string_view::npos;
}

// Plain ASCII counts too, because what follows the sample is more likely UTF-8 than anything else.
bool isUtf8(std::string_view sample) {
  constexpr std::string_view kIso2022Designation = "\x1B$";
  return !hasZeros(sample) && sample.find(kIso2022Designation) == std::string_view::npos &&
         decodesCleanly(sample, "UTF-8");
}

std::string likeliestEncoding(std::string_view sample) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::LocalUCharsetDetectorPointer detector(ucsdet_open(&error));
  ucsdet_setText(detector.getAlias(), sample.data(), static_cast<int32_t>(sample.size()), &error);
  // The English of tags would drown a little text in another language.
  ucsdet_enableInputFilter(detector.getAlias(), true);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(detector.getAlias(), &count, &error);
  if (U_FAILURE(error)) return {};

  const int leastConfidence = hasZeros(sample) ? kConfidenceForWideText : 0;
  for (const UCharsetMatch* match : std::span(matches, count)) {
    const std::string_view name = ucsdet_getName(match, &error);
    const bool isWide = name.starts_with("UTF-16") || name.starts_with("UTF-32");
    if (isWide == hasZeros(sample) && ucsdet_getConfidence(match, &error) >= leastConfidence &&
        decodesCleanly(sample, readingOf(name)))
      return std::string(name);
  }
  return {};
}

}  // namespace

QelVerdict qelDetect(QelDetection& detection) {
  const std::string_view sample = detection.sample;
  const auto* mark = std::ranges::find_if(
      kByteOrderMarks, [&](const auto& entry) { return sample.starts_with(entry.first); });
  detection.byteOrderMark = mark != std::end(kByteOrderMarks);
  if (detection.byteOrderMark)
    detection.encoding = mark->second;
  else
    detection.encoding = isUtf8(sample) ? "UTF-8" : likeliestEncoding(sample);
  if (!detection.encoding.empty()) return QelVerdict::FOUND;
  return hasZeros(sample) ? QelVerdict::NOT_TEXT : QelVerdict::UNDECIDED;
}

}  // namespace DAZodadeNS::platform
