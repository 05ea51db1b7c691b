/*
 * Lays out texts with Pango, parsed as markup or kept plain, and draws or measures them at pixel
 * sizes. prepare builds a layout with one attribute set per run. place works out the extent, the
 * fit, the offsets inside the box and the link areas. drawText clips to the box and shows the
 * layout, while measureText only measures. A per-thread observer, set through ScopedTextObserver,
 * is told of every drawText call with its box in device pixels.
 */
#include "toolkit/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <pango/pangocairo.h>

#include "toolkit/FontSetup.h"
#include "toolkit/TextMarkup.h"

namespace qm::ui {

namespace {

// Kept per thread, so an observer set on one thread never sees text drawn on another;
// ScopedTextObserver saves the previous observer and restores it, so scopes nest.
thread_local ITextObserver* textObserver = nullptr;

// Lets unique_ptr call a C free function; the void form accepts any GObject pointer for
// g_object_unref.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
void unrefObject(void* p) { g_object_unref(p); }
using LayoutPtr = std::unique_ptr<PangoLayout, Deleter<void, unrefObject>>;
using ContextPtr = std::unique_ptr<PangoContext, Deleter<void, unrefObject>>;
using FontDescPtr = std::unique_ptr<PangoFontDescription, Deleter<PangoFontDescription, pango_font_description_free>>;
using AttrListPtr = std::unique_ptr<PangoAttrList, Deleter<PangoAttrList, pango_attr_list_unref>>;

// Pango measures in 1/PANGO_SCALE of a pixel: 12 px becomes 12 * 1024 = 12288.
constexpr int toPango(int pixels) { return pixels * PANGO_SCALE; }

FontDescPtr describe(const FontInfo& font, bool bold, bool italic) {
  FontDescPtr desc(pango_font_description_new());
  pango_font_description_set_family(desc.get(), font.name.empty() ? "Sans" : font.name.c_str());
  // A font's size is the character height in pixels, whatever the screen resolution.
  pango_font_description_set_absolute_size(desc.get(), toPango(std::max(1, font.size)));
  // Bold or italic comes from either the font or the run's markup, so markup can add them but
  // never remove them.
  pango_font_description_set_weight(desc.get(), font.bold || bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc.get(), font.italic || italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

const FontInfo& fontOf(const MarkupRun& run, const TextStyle& style) {
  // A font index outside the window's list, or no list at all, falls back to the control's font.
  if (run.font >= 0 && style.fonts && run.font < static_cast<int>(style.fonts->size())) {
    return (*style.fonts)[static_cast<std::size_t>(run.font)];
  }
  return style.font;
}

UIColor colorOf(const MarkupRun& run, const TextStyle& style) {
  // The hover colour outranks everything, even an explicit colour inside the link; after it come
  // the explicit colour, then the link colour, then the control's colour.
  if (run.link >= 0 && run.link == style.hoverLink) return style.linkHoverColor;
  if (run.color) return *run.color;
  if (run.link >= 0) return style.linkColor;
  return style.color;
}

void addColor(PangoAttrList* attrs, UIColor color, const MarkupRun& run) {
  // Widens 8-bit channels to 16-bit by multiplying by 0x101: 0xFF becomes 0xFFFF and 0x80 becomes
  // 0x8080.
  auto channel = [color](int shift) { return static_cast<guint16>(((color >> shift) & 0xFF) * 0x101); };
  PangoAttribute* fg = pango_attr_foreground_new(channel(16), channel(8), channel(0));
  fg->start_index = static_cast<guint>(run.start);
  fg->end_index = static_cast<guint>(run.end);
  pango_attr_list_insert(attrs, fg);
  // Text colours written with six digits carry alpha 0; text is drawn opaque then.
  const guint16 alpha = color >> 24 ? channel(24) : 0xFFFF;
  if (alpha != 0xFFFF) {
    PangoAttribute* a = pango_attr_foreground_alpha_new(alpha);
    a->start_index = fg->start_index;
    a->end_index = fg->end_index;
    pango_attr_list_insert(attrs, a);
  }
}

// One attribute set per run: runs never overlap, so no precedence rules are involved.
AttrListPtr attributesFor(const MarkedText& marked, const TextStyle& style) {
  AttrListPtr attrs(pango_attr_list_new());
  for (const MarkupRun& run : marked.runs) {
    const FontInfo& font = fontOf(run, style);
    // The attribute copies the description, so the temporary can be freed at the end of the
    // statement; the list takes ownership of each attribute inserted into it.
    PangoAttribute* desc = pango_attr_font_desc_new(describe(font, run.bold, run.italic).get());
    desc->start_index = static_cast<guint>(run.start);
    desc->end_index = static_cast<guint>(run.end);
    pango_attr_list_insert(attrs.get(), desc);
    if (font.underline || run.underline) {
      PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      u->start_index = desc->start_index;
      u->end_index = desc->end_index;
      pango_attr_list_insert(attrs.get(), u);
    }
    addColor(attrs.get(), colorOf(run, style), run);
  }
  return attrs;
}

ContextPtr newContext(cairo_t* cr) {
  ContextPtr context(pango_font_map_create_context(fontMapForThisThread()));
  // Without a cairo context, when measuring, the Pango context keeps its defaults instead of
  // following a target's transform.
  if (cr) pango_cairo_update_context(cr, context.get());
  // The same options whether measuring or drawing, so both agree on every width.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context.get(), options);
  // pango_cairo_context_set_font_options copies the options, so they are released right away.
  cairo_font_options_destroy(options);
  return context;
}

PangoAlignment pangoAlign(HorizontalAlign align) {
  switch (align) {
    case HorizontalAlign::Center: return PANGO_ALIGN_CENTER;
    case HorizontalAlign::Right: return PANGO_ALIGN_RIGHT;
    case HorizontalAlign::Left: break;
  }
  return PANGO_ALIGN_LEFT;
}

struct PreparedText {
  MarkedText marked;
  LayoutPtr layout;
  bool wraps = false;  // the layout has the box width, so Pango places it horizontally
};

// Lays the text out for a box `width` x `height` (0 = unbounded).
PreparedText prepare(PangoContext* context, std::string_view text, const TextStyle& style, int width, int height) {
  PreparedText p{style.markup ? parseMarkup(text) : plainText(text), LayoutPtr(pango_layout_new(context)), false};
  PangoLayout* layout = p.layout.get();
  pango_layout_set_text(layout, p.marked.text.data(), static_cast<int>(p.marked.text.size()));
  pango_layout_set_font_description(layout, describe(style.font, false, false).get());
  // The layout takes its own reference to the attribute list, so the temporary is released after
  // this call.
  pango_layout_set_attributes(layout, attributesFor(p.marked, style).get());
  pango_layout_set_alignment(layout, pangoAlign(style.format.align));
  const TextFormat& f = style.format;
  // Only wrapping or ellipsizing text gets the box width; single-line text without either stays
  // unbounded and is positioned later by horizontalOffset.
  if (width > 0 && (!f.singleLine || f.wordBreak || f.endEllipsis)) {
    p.wraps = true;
    pango_layout_set_width(layout, toPango(width));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (f.endEllipsis) {
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
      // Single-line text is ellipsized per line; wrapped text only where the box ends.
      if (!f.singleLine || f.wordBreak) pango_layout_set_height(layout, height > 0 ? toPango(height) : -1);
    }
  }
  return p;
}

int verticalOffset(VerticalAlign valign, int boxHeight, int textHeight) {
  // Offsets go negative when the text is taller than the box, so it overflows past the top and is
  // clipped by drawText; when centred, a box of 20 and text of 14 give (20 - 14) / 2 = 3.
  switch (valign) {
    case VerticalAlign::Top: return 0;
    case VerticalAlign::Bottom: return boxHeight - textHeight;
    case VerticalAlign::VCenter: break;
  }
  return (boxHeight - textHeight) / 2;
}

// Where the block of text starts inside a box `boxWidth` wide when Pango does not place
// it (no layout width). Right-to-left text keeps its natural side, as Pango does when it
// has the width.
int horizontalOffset(PangoLayout* layout, HorizontalAlign align, int boxWidth, int textWidth) {
  // Only the direction at byte 0 of the text is consulted.
  if (align == HorizontalAlign::Left && pango_layout_get_direction(layout, 0) == PANGO_DIRECTION_RTL) {
    align = HorizontalAlign::Right;
  }
  switch (align) {
    case HorizontalAlign::Left: return 0;
    case HorizontalAlign::Right: return boxWidth - textWidth;
    case HorizontalAlign::Center: break;
  }
  return (boxWidth - textWidth) / 2;
}

// The link areas, offset by (dx, dy), from the lines each link's bytes fall on.
std::vector<TextLink> placeLinks(const PreparedText& p, int dx, int dy) {
  // There is one entry per {a} tag, in order, even when the link never lands on a line; such a
  // link keeps a default area.
  std::vector<TextLink> links(p.marked.linkTargets.size());
  std::vector<bool> placed(links.size(), false);
  for (std::size_t i = 0; i < links.size(); ++i) links[i].target = p.marked.linkTargets[i];
  PangoLayoutIter* iter = pango_layout_get_iter(p.layout.get());
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle lineRect;
    pango_layout_iter_get_line_extents(iter, nullptr, &lineRect);
    // The line's start and length are byte offsets into the same text the runs index, so overlap
    // is compared directly.
    const std::size_t lineStart = static_cast<std::size_t>(line->start_index);
    const std::size_t lineEnd = lineStart + static_cast<std::size_t>(line->length);
    for (const MarkupRun& run : p.marked.runs) {
      if (run.link < 0 || run.end <= lineStart || run.start >= lineEnd) continue;
      int* ranges = nullptr;
      int count = 0;
      // Only the part of the run on this line is requested; one run can yield several x ranges,
      // for example in bidirectional text.
      pango_layout_line_get_x_ranges(line, static_cast<int>(std::max(run.start, lineStart)),
                                     static_cast<int>(std::min(run.end, lineEnd)), &ranges, &count);
      for (int r = 0; r < count; ++r) {
        // Pango units are rounded outward, floor for leading edges and ceil for trailing ones, so
        // the area covers every pixel that is partly touched.
        const UIRect piece{dx + PANGO_PIXELS_FLOOR(ranges[2 * r]), dy + PANGO_PIXELS_FLOOR(lineRect.y),
                           dx + PANGO_PIXELS_CEIL(ranges[2 * r + 1]), dy + PANGO_PIXELS_CEIL(lineRect.y + lineRect.height)};
        TextLink& link = links[static_cast<std::size_t>(run.link)];
        if (!placed[static_cast<std::size_t>(run.link)]) {
          link.area = piece;
          placed[static_cast<std::size_t>(run.link)] = true;
        } else {
          // Pieces of one link merge into their bounding box, so a link wrapped over two lines
          // gets a single rectangle spanning both.
          link.area = UIRect{std::min(link.area.left, piece.left), std::min(link.area.top, piece.top),
                             std::max(link.area.right, piece.right), std::max(link.area.bottom, piece.bottom)};
        }
      }
      // Pango allocates ranges on each call, so it is released once per run.
      g_free(ranges);
    }
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return links;
}

struct Placement {
  TextResult result;
  int dx = 0, dy = 0;  // where the layout's origin goes, relative to the box
};

Placement place(const PreparedText& p, const TextStyle& style, int boxWidth, int boxHeight) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(p.layout.get(), nullptr, &logical);
  Placement out;
  out.result.extent = UISize{logical.width, logical.height};
  out.result.missingGlyphs = pango_layout_get_unknown_glyphs_count(p.layout.get());
  if (boxWidth > 0) {
    // Subtracting logical.x, and logical.y below, puts the logical rectangle rather than the
    // layout origin at the computed offset.
    out.dx = p.wraps ? 0 : horizontalOffset(p.layout.get(), style.format.align, boxWidth, logical.width) - logical.x;
    // Text fits only if its width fits and nothing was ellipsized, and, when a height is given,
    // its height fits too.
    out.result.fits = logical.width <= boxWidth && !pango_layout_is_ellipsized(p.layout.get());
  }
  if (boxHeight > 0) {
    out.dy = verticalOffset(style.format.valign, boxHeight, logical.height) - logical.y;
    out.result.fits = out.result.fits && logical.height <= boxHeight;
  }
  out.result.links = placeLinks(p, out.dx, out.dy);
  return out;
}

// Maps the box through the current transform so the observer gets device pixels; min/max keep the
// rectangle ordered under flips, and lround rounds half-pixel corners.
UIRect deviceRect(cairo_t* cr, const UIRect& box) {
  double x1 = box.left, y1 = box.top, x2 = box.right, y2 = box.bottom;
  cairo_user_to_device(cr, &x1, &y1);
  cairo_user_to_device(cr, &x2, &y2);
  return UIRect{static_cast<int>(std::lround(std::min(x1, x2))), static_cast<int>(std::lround(std::min(y1, y2))),
                static_cast<int>(std::lround(std::max(x1, x2))), static_cast<int>(std::lround(std::max(y1, y2)))};
}

}  // namespace

ScopedTextObserver::ScopedTextObserver(ITextObserver* observer) : previous_(textObserver) { textObserver = observer; }

ScopedTextObserver::~ScopedTextObserver() { textObserver = previous_; }

TextResult drawText(cairo_t* cr, const UIRect& box, std::string_view text, const TextStyle& style) {
  const int width = std::max(0, box.right - box.left), height = std::max(0, box.bottom - box.top);
  // An empty box is neither laid out nor drawn, but the observer is still told.
  if (width == 0 || height == 0) {
    const TextResult nothing{{}, text.empty(), {}, 0};
    if (textObserver) textObserver->textDrawn(deviceRect(cr, box), text, nothing);
    return nothing;
  }
  ContextPtr context = newContext(cr);
  const PreparedText p = prepare(context.get(), text, style, width, height);
  Placement placed = place(p, style, width, height);
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, width, height);
  // The clip keeps overflowing or negatively offset text inside the box; save and restore stop the
  // clip from reaching the caller's later drawing.
  cairo_clip(cr);
  cairo_move_to(cr, box.left + placed.dx, box.top + placed.dy);
  pango_cairo_show_layout(cr, p.layout.get());
  cairo_restore(cr);
  // place works relative to the box, so link areas are moved into the context's coordinates before
  // they are returned.
  for (TextLink& link : placed.result.links) {
    link.area = UIRect{link.area.left + box.left, link.area.top + box.top, link.area.right + box.left,
                       link.area.bottom + box.top};
  }
  if (textObserver) textObserver->textDrawn(deviceRect(cr, box), text, placed.result);
  return placed.result;
}

TextResult measureText(std::string_view text, const TextStyle& style, int maxWidth) {
  ContextPtr context = newContext(nullptr);
  TextStyle unbounded = style;
  // Measuring asks how much room the text wants: nothing is cut short.
  unbounded.format.endEllipsis = false;
  // Height 0 leaves the text vertically unbounded, and a maxWidth of 0 or less gives no wrapping
  // width, so the extent is the text's natural size.
  const PreparedText p = prepare(context.get(), text, unbounded, std::max(0, maxWidth), 0);
  return place(p, unbounded, std::max(0, maxWidth), 0).result;
}

}  // namespace qm::ui
