// Painting a window with no display: into a cairo image surface, or into a PNG file.
// The pixels are those the window shows on screen (same layout, same painting code).
#pragma once

#include <cairo.h>

#include <string>

#include "toolkit/CPaintManagerUI.h"

namespace qm::ui {

// The whole client area of the manager (its client size, or the layout's window size
// when none was set) painted on a transparent ARGB32 surface. The caller owns the
// surface (cairo_surface_destroy). Null when the size is empty or too large.
cairo_surface_t* renderToSurface(CPaintManagerUI& manager);

// renderToSurface, written as a PNG file. False, with *error saying why, when nothing
// could be painted or the file could not be written.
bool renderToPng(CPaintManagerUI& manager, const std::string& path, std::string* error = nullptr);

}  // namespace qm::ui
