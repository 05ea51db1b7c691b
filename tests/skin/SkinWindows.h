// Windows of the embedded skin, built and sized for the window-kit tests.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "toolkit/CPaintManagerUI.h"

namespace qm::ui::test {

// The layout built on a manager sized `size` (the layout's own size when empty);
// fails the test when it does not build.
std::unique_ptr<CPaintManagerUI> loadWindow(const std::string& file, UISize size);

// A context on a small scratch surface, for paints whose pixels nobody looks at (they
// still lay out and record where text links landed).
cairo_t* scratchContext();

// Where tests leave the PNGs they render: $QM_RENDER_DIR, else a folder in the temp dir.
std::string renderFolder();

}  // namespace qm::ui::test
