// Which form of an algorithm runs is decided at run time, so that one binary serves every x86-64.

#pragma once

namespace DAZodadeNS::crypto {

bool useAesInstructions();
bool useShaInstructions();
/// The rotations and the and-not of BMI2, which the 64-bit words of SHA-512 want most.
bool useBmi2Instructions();

/// Lets the tests run the portable forms on a processor that has the instructions.
void allowProcessorInstructions(bool allowed);

}  // namespace DAZodadeNS::crypto
