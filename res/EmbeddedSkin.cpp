#include "toolkit/EmbeddedSkin.h"

// Bounds of the archive placed by SkinArchive.S.
extern "C" const unsigned char qm_skin_archive_begin[];
extern "C" const unsigned char qm_skin_archive_end[];

namespace qm::ui {

std::span<const unsigned char> embeddedSkinArchive() {
  return {qm_skin_archive_begin, qm_skin_archive_end};
}

}  // namespace qm::ui
