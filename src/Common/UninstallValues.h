// Values under the product's uninstall key in the machine hive, where the Setup keeps the
// little it remembers between runs (the counter of delivery-host failures).
#pragma once

#include <string>

namespace qm::platform {
class RegistryStore;
}

namespace qm {

// "SoftWare\Microsoft\Windows\CurrentVersion\Uninstall\" + softwareName.
std::string productUninstallKey(const std::string& softwareName);

// False when the key or the value is missing, or the value is longer than the 260-byte
// buffer its readers have always used (129 UTF-16 units and the terminator).
bool readUninstallValue(const platform::RegistryStore& registry, const std::string& softwareName,
                        const std::string& valueName, std::string* text);

// Creates the key when missing; true when the value was written.
bool writeUninstallValue(platform::RegistryStore& registry, const std::string& softwareName,
                         const std::string& valueName, const std::string& text);

}  // namespace qm
