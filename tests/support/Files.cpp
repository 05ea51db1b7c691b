/*
 * Reads and writes whole files as raw bytes through binary streams, so no newline translation
 * alters them; an unreadable file reads as empty.
 */
#include "support/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace qm::testing {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The check follows close, so a failure while flushing also counts.
  if (!out) ADD_FAILURE() << "could not write the test file " << file;
}

}  // namespace qm::testing
