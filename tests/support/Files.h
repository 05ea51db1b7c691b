// Whole files in and out, in binary, for tests that prepare inputs and check outputs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::testing {

// The bytes of the file; empty when it is missing or cannot be read, so a test may poll
// for a file another process has yet to write.
std::string readFile(const std::filesystem::path& file);

// Replaces the file's contents with bytes. A file that cannot be written fails the
// running test: what comes after it would check against inputs that are not there.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace qm::testing
