/*
 * Decodes skin pictures into cairo surfaces and caches them by entry name and mask. get() builds a
 * key from the normalised name plus the mask in hex. On a miss it reads the bytes through the skin
 * source and passes them to decodeImage, which loads them with a gdk-pixbuf loader and copies the
 * pixels into a new ARGB32 surface. Failures are cached as null, so a bad entry is read only once.
 * The cache owns every stored surface and destroys them in clear() and the destructor.
 */
#include "toolkit/ImageCache.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>

#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

// Feeds all bytes to an incremental loader and yields a pixbuf only when both the write and the
// close succeeded. The extra reference keeps the pixbuf alive after the loader that owns it is
// released.
GdkPixbuf* loadPixbuf(std::string_view bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()),
                                               bytes.size(), &error);
  g_clear_error(&error);
  const bool closed = gdk_pixbuf_loader_close(loader, &error);
  g_clear_error(&error);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  return pixbuf;
}

// gdk-pixbuf gives straight RGB(A) bytes; cairo wants premultiplied native-endian ARGB.
void copyPixels(const GdkPixbuf* pixbuf, cairo_surface_t* surface, UIColor mask) {
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
  const int dstStride = cairo_image_surface_get_stride(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const std::uint32_t maskRgb = mask & 0xFFFFFFu;
  for (int y = 0; y < h; ++y) {
    const guchar* in = src + static_cast<std::ptrdiff_t>(y) * srcStride;
    auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride);
    for (int x = 0; x < w; ++x, in += channels) {
      const std::uint32_t r = in[0], g = in[1], b = in[2], a = alpha ? in[3] : 255;
      // A pixel whose RGB equals the mask's becomes fully transparent, whatever its alpha; mask 0
      // turns this off.
      if (mask != 0 && ((r << 16) | (g << 8) | b) == maskRgb) {
        out[x] = 0;
        continue;
      }
      // Premultiplies with rounding: r=200 with a=128 gives (25600+127)/255 = 100.
      out[x] = (a << 24) | ((r * a + 127) / 255 << 16) | ((g * a + 127) / 255 << 8) | ((b * a + 127) / 255);
    }
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace

cairo_surface_t* decodeImage(std::string_view bytes, UIColor mask) {
  GdkPixbuf* pixbuf = loadPixbuf(bytes);
  if (!pixbuf) return nullptr;
  cairo_surface_t* surface = nullptr;
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  // copyPixels reads at least three 8-bit channels per pixel, so other pixel layouts are refused
  // here.
  const bool usable = gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
                      gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && gdk_pixbuf_get_n_channels(pixbuf) >= 3;
  if (usable && w > 0 && h > 0 && w <= ImageCache::kMaxSide && h <= ImageCache::kMaxSide) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      copyPixels(pixbuf, surface, mask);
    } else {
      cairo_surface_destroy(surface);
      surface = nullptr;
    }
  }
  g_object_unref(pixbuf);
  return surface;
}

ImageCache::~ImageCache() { clear(); }

void ImageCache::clear() {
  for (auto& [key, surface] : images_) {
    if (surface) cairo_surface_destroy(surface);
  }
  images_.clear();
  missing_.clear();
}

cairo_surface_t* ImageCache::get(const ILayoutSource& skin, std::string_view name, UIColor mask) {
  char maskText[16];
  // The mask is part of the key, so one picture asked for with two masks is decoded twice, e.g.
  // "btn.png|00FF00FF".
  std::snprintf(maskText, sizeof maskText, "|%08X", mask);
  const std::string key = normalizeEntryName(name) + maskText;
  if (const auto found = images_.find(key); found != images_.end()) return found->second;
  cairo_surface_t* surface = nullptr;
  if (const auto bytes = skin.read(name)) surface = decodeImage(*bytes, mask);
  // missing_ keeps the name as the caller wrote it, while the cache stores the null under the
  // normalised key so the read is not repeated.
  if (!surface) missing_.insert(std::string(name));
  images_.emplace(key, surface);
  return surface;
}

}  // namespace qm::ui
