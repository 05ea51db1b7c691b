// Pictures of the skin package decoded once and kept by name: PNG and BMP through
// gdk-pixbuf, turned into cairo image surfaces (ARGB32, premultiplied) with the mask
// colour made transparent.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "toolkit/LayoutSource.h"
#include "toolkit/UITypes.h"

namespace qm::ui {

class ImageCache {
 public:
  // Pictures are outside input: larger ones are refused rather than allocated.
  static constexpr int kMaxSide = 8192;

  ImageCache() = default;
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The picture `name` of `skin` with the pixels of colour `mask` (RGB compared,
  // 0 = none) transparent; null when the entry is missing or cannot be decoded.
  // Names are matched as the package matches them (case and separators ignored).
  cairo_surface_t* get(const ILayoutSource& skin, std::string_view name, UIColor mask);
  // Entries asked for that could not be had, as they were named.
  const std::set<std::string>& missing() const { return missing_; }
  void clear();

 private:
  std::map<std::string, cairo_surface_t*, std::less<>> images_;  // null = known missing
  std::set<std::string> missing_;
};

// Decodes PNG or BMP bytes; null when they are not a picture gdk-pixbuf reads or the
// picture is larger than ImageCache::kMaxSide on a side.
cairo_surface_t* decodeImage(std::string_view bytes, UIColor mask);

}  // namespace qm::ui
