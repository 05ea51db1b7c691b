// Opens arbitrary bytes as a skin package and reads every entry it lists.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "toolkit/SkinPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto skin = qm::ui::SkinPackage::open(std::span<const unsigned char>(data, size), &error);
  if (!skin) return 0;
  for (const auto& name : skin->entryNames()) {
    (void)skin->read(name, &error);
    (void)skin->contains(name);
  }
  (void)skin->read("skin\\missing.png");
  return 0;
}
