// Small zip archives built in memory for the toolkit tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/SkinPackage.h"

namespace qm::ui::test {

struct ZipEntry {
  std::string name;     // a name ending in '/' is a folder entry
  std::string content;
  bool stored = false;  // keep the bytes uncompressed (lets a test damage them)
};

std::vector<unsigned char> makeZip(const std::vector<ZipEntry>& entries);

// A package over makeZip(entries); fails the test when it does not open.
std::shared_ptr<SkinPackage> makeSkin(const std::vector<ZipEntry>& entries);

}  // namespace qm::ui::test
