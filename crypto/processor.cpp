/*
 * Asks the processor which instructions it has and tells callers which forms of the algorithms may
 * run. Detection runs once, at the first query that gets that far, and its result is kept. The
 * switch `s_allowed` is read on each query, so a change affects later ones without a new
 * detection.
 */
#include "crypto/processor.h"

#include <atomic>

#ifdef __x86_64__
#include <cpuid.h>
#endif

namespace DAZodadeNS::crypto {
namespace {

struct Features {
  bool aes = false;
  bool sha = false;
  bool bmi2 = false;
};

Features detectFeatures() {
  Features found;
#ifdef __x86_64__
  constexpr unsigned kBasicFeatures = 1;
  constexpr unsigned kExtendedFeatures = 7;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  const bool hasExtended = __get_cpuid_count(kExtendedFeatures, 0, &eax, &ebx, &ecx, &edx);
  found.bmi2 = hasExtended && (ebx & bit_BMI2);
  const bool hasSha = hasExtended && (ebx & bit_SHA);
  // This query overwrites ebx, so the extended bits are read before it. Without SSE4.1 neither AES
  // nor SHA is reported, but BMI2 stands.
  if (!__get_cpuid(kBasicFeatures, &eax, &ebx, &ecx, &edx) || !(ecx & bit_SSE4_1)) return found;
  found.aes = ecx & bit_AES;
  found.sha = hasSha;
#endif
  return found;
}

const Features& features() {
  static const Features detected = detectFeatures();
  return detected;
}

std::atomic<bool> s_allowed = true;

}  // namespace

bool useAesInstructions() {
  return s_allowed && features().aes;
}

bool useShaInstructions() {
  return s_allowed && features().sha;
}

bool useBmi2Instructions() {
  return s_allowed && features().bmi2;
}

void allowProcessorInstructions(bool allowed) {
  s_allowed = allowed;
}

}  // namespace DAZodadeNS::crypto
