/*
 * Answers whether the kernel runs on a 64-bit machine by matching the uname machine text against a
 * fixed list of 64-bit names.
 */
#include "SystemArch.h"

#include <sys/utsname.h>

namespace qm::platform {

bool isSixtyFourBitMachine(const std::string& machine) {
  static const char* const kSixtyFourBit[] = {"x86_64", "amd64", "aarch64", "arm64", "ppc64",
                                              "ppc64le", "s390x", "riscv64", "mips64",
                                              "sparc64", "loongarch64", "alpha", "ia64"};
  for (const char* name : kSixtyFourBit) {
    // Exact match only, so an unlisted name counts as 32-bit.
    if (machine == name) return true;
  }
  return false;
}

bool isWow64() {
  utsname names{};
  // A failed uname answers 32-bit.
  if (::uname(&names) != 0) return false;
  return isSixtyFourBitMachine(names.machine);
}

}  // namespace qm::platform
