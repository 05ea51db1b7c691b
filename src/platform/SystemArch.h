// Whether the machine is a 64-bit one. On Windows the Setup, a 32-bit program, asks whether
// it runs under the 64-bit system's emulation; here the question is what the kernel runs on.
#pragma once

#include <string>

namespace qm::platform {

// True when the kernel reports a 64-bit machine (uname: x86_64, aarch64, ...).
bool isWow64();

// The same answer for a uname machine text.
bool isSixtyFourBitMachine(const std::string& machine);

// How owners hand the question to code that must be tested on both kinds of machine.
using Wow64Probe = bool (*)();

}  // namespace qm::platform
