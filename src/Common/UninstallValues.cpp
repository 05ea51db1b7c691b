/*
 * Reads and writes string values under the product's uninstall key in the LocalMachine hive
 * through the registry store. A read is refused when the value would not fit the 260-byte buffer,
 * with its size measured in UTF-16 units.
 */
#include "Common/UninstallValues.h"

#include "platform/Registry.h"

namespace qm {

namespace {

constexpr size_t kValueBufferBytes = 260;

// The length of a UTF-8 text in UTF-16 units: one per character, two beyond the BMP.
size_t utf16Units(const std::string& text) {
  size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    // A lead byte of 0xF0 or more starts a four-byte character, which needs a surrogate pair. For
    // example, "é" (C3 A9) counts 1 unit, and a four-byte emoji counts 2.
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

std::string productUninstallKey(const std::string& softwareName) {
  return "SoftWare\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + softwareName;
}

bool readUninstallValue(const platform::RegistryStore& registry, const std::string& softwareName,
                        const std::string& valueName, std::string* text) {
  std::string value;
  if (!registry.readString(platform::Hive::LocalMachine, productUninstallKey(softwareName),
                           valueName, &value)) {
    return false;
  }
  // With the terminator, 129 units take 260 bytes and pass, while 130 units take 262 bytes and
  // fail. On failure, *text is left untouched.
  if ((utf16Units(value) + 1) * 2 > kValueBufferBytes) return false;
  *text = value;
  return true;
}

bool writeUninstallValue(platform::RegistryStore& registry, const std::string& softwareName,
                         const std::string& valueName, const std::string& text) {
  return registry.writeString(platform::Hive::LocalMachine, productUninstallKey(softwareName),
                              valueName, text);
}

}  // namespace qm
