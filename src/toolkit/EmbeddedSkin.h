#pragma once
// The skin package (layouts, images, language files, built-in product record) carried
// inside the executable as a zip archive; link the target qm_skin to get it.
#include <span>

namespace qm::ui {

// Name of the resource on the original platform, kept as the archive's identity.
inline constexpr int kSkinResourceId = 138;

// The whole archive, valid for the life of the process.
std::span<const unsigned char> embeddedSkinArchive();

}  // namespace qm::ui
