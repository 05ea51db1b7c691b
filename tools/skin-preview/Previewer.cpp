/*
 * Renders a skin's windows offscreen in every state the flows reach, with each language's texts
 * applied, and records what goes wrong in a Findings list. load builds a window from a layout.
 * shoot sizes it and renders it while a TextFitWatch checks every drawn text. save then writes the
 * PNG and keeps a quarter-size thumbnail in shots_, which contactSheet later lays out as a grid.
 * Several methods change the same window between shots, so the order of selectPage, setText and
 * shoot calls decides what each picture shows. Findings are keyed, so problems met again for
 * another language or state are listed once.
 */
#include "Previewer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Common/Languages.h"
#include "Common/ProgressText.h"
#include "TextFitWatch.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/DialogBuilder.h"
#include "toolkit/OffscreenRender.h"
#include "toolkit/TextRenderer.h"
#include "windows/CSlideShow.h"
#include "windows/MessageBoxKinds.h"
#include "windows/SplashSequence.h"

namespace qm::preview {

namespace {

constexpr int kMainWidth = 650, kCollapsedHeight = 360, kExpandedHeight = 560;
// Thumbnails are a quarter size: a 650 x 360 shot becomes 162 x 90.
constexpr double kThumbnailScale = 0.25;
// What the previews fill the templates with: a progress of 40 per cent, 12.3 GB free.
constexpr double kPreviewPercent = 40, kPreviewFreeGb = 12.3;
constexpr const char* kFailedText = "Install failed, please install again!";

// "language_german.xml" -> "german".
std::string shortName(const Language& language) {
  std::string name = language.file;
  // rfind from position 0 only matches a prefix. Only the text after the last dot is dropped, so
  // "a.b.xml" becomes "a.b" and a name without a dot stays whole.
  if (name.rfind("language_", 0) == 0) name.erase(0, std::strlen("language_"));
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

void selectPage(ui::CPaintManagerUI& window, const char* tab, int page) {
  // Nothing happens if the control is missing or is not a tab layout.
  if (auto* layout = dynamic_cast<ui::CTabLayoutUI*>(window.FindControl(tab))) layout->SelectItem(page);
}

void setText(ui::CPaintManagerUI& window, const char* name, const std::string& text) {
  if (ui::CControlUI* control = window.FindControl(name)) control->SetText(text);
}

// The message-box kinds the flows raise, with the names their pictures carry.
struct BoxKind {
  MessageBoxKind kind;
  const char* name;
};
constexpr BoxKind kBoxKinds[] = {
    {MessageBoxKind::Replace, "replace"},          {MessageBoxKind::Cancel, "cancel"},
    {MessageBoxKind::AppExist, "app-exist"},       {MessageBoxKind::PathError, "path-error"},
    {MessageBoxKind::InstallRunTimeOut, "install-timeout"}, {MessageBoxKind::MD5Fail, "md5-fail"},
    {MessageBoxKind::UrlFail, "url-fail"},         {MessageBoxKind::InternetFail, "internet-fail"},
    {MessageBoxKind::InternetTimeout, "internet-timeout"}, {MessageBoxKind::NoEnoughSpace, "no-space"},
};
// The kind that only selects the alternate layout, whose texts are its own.
constexpr int kAlternateBoxKind = 5;

std::string labelText(ui::CControlUI* page, const char* key) {
  // A null or empty key, or a key naming no label, gives empty text.
  if (!key || !*key) return {};
  ui::CControlUI* label = ui::findControl(page, key);
  return label ? label->GetText() : std::string();
}

// Lists the slide texts that do not fit (they are drawn into the picture, no window).
class CaptionWatch : public ui::ITextObserver {
 public:
  // scope_ is declared last, so it is registered after the members textDrawn uses are built and
  // unregistered before they are destroyed.
  CaptionWatch(std::string scene, Findings& findings) : scene_(std::move(scene)), findings_(findings), scope_(this) {}
  void textDrawn(const ui::UIRect& box, std::string_view text, const ui::TextResult& result) override {
    if (result.fits && result.missingGlyphs == 0) return;
    // The key joins the scene and the text, so the same caption failing in two languages is listed
    // twice. A text that fits but has missing glyphs takes the first message.
    findings_.add("caption " + scene_ + std::string(text),
                  std::string(result.fits ? "characters no font draws: " : "text does not fit: ") + scene_ +
                      ", caption box " + std::to_string(box.right - box.left) + "x" +
                      std::to_string(box.bottom - box.top) + " needs " + std::to_string(result.extent.cx) + "x" +
                      std::to_string(result.extent.cy) + ": \"" + std::string(text) + "\"");
  }

 private:
  std::string scene_;
  Findings& findings_;
  ui::ScopedTextObserver scope_;
};

}  // namespace

std::unique_ptr<ui::CPaintManagerUI> Previewer::load(const std::string& layout) {
  auto window = std::make_unique<ui::CPaintManagerUI>();
  std::string error;
  // The key is the layout name, so a layout that fails for every language is reported once.
  if (!window->loadLayout(skin_, layout, nullptr, &error)) {
    findings_.add("build " + layout, "layout does not build: " + layout + ": " + error);
    return nullptr;
  }
  return window;
}

void Previewer::shoot(ui::CPaintManagerUI& window, const std::string& layout, ui::UISize size, const std::string& scene,
                      const std::string& file) {
  window.SetClientSize(size);
  SurfacePtr picture;
  {
    // The watch is scoped to the render alone, so only texts drawn for this picture are checked.
    TextFitWatch watch(window, layout, scene, findings_);
    picture.reset(ui::renderToSurface(window));
  }
  if (!picture) {
    findings_.add("render " + file, "cannot render " + scene);
    return;
  }
  save(file, picture.get());
}

void Previewer::save(const std::string& file, cairo_surface_t* picture) {
  const std::string path = (outDir_ / (file + ".png")).string();
  if (cairo_surface_write_to_png(picture, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    findings_.add("write " + path, "cannot write " + path);
  }
  // The max(1, ...) keeps a picture under 4 px on a side from giving a zero-sized thumbnail. The
  // thumbnail is made even when the PNG could not be written.
  const int width = std::max(1, static_cast<int>(cairo_image_surface_get_width(picture) * kThumbnailScale));
  const int height = std::max(1, static_cast<int>(cairo_image_surface_get_height(picture) * kThumbnailScale));
  SurfacePtr thumbnail(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(thumbnail.get());
  cairo_scale(cr, kThumbnailScale, kThumbnailScale);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  shots_.push_back({file, std::move(thumbnail)});
}

std::unique_ptr<ui::CControlUI> Previewer::languagePage(const Language& language, const char* page,
                                                        ui::CControlUI** found) {
  std::string error;
  const std::string file = std::string(kLanguageFolder) + language.file;
  std::unique_ptr<ui::CControlUI> tree = ui::buildControlTree(skin_, file, nullptr, &error);
  *found = tree ? ui::findControl(tree.get(), page) : nullptr;
  if (!tree) findings_.add("build " + file, "language file does not build: " + file + ": " + error);
  else if (!*found) findings_.add("page " + file + page, "language file " + file + " has no \"" + page + "\"");
  return tree;
}

void Previewer::mainWindow(int languageIndex, const Language& language) {
  const std::string layout = "InstallMainWnd.xml", lang = shortName(language);
  std::unique_ptr<ui::CPaintManagerUI> window = load(layout);
  ui::CControlUI* page = nullptr;
  std::unique_ptr<ui::CControlUI> texts = languagePage(language, "install_page", &page);
  // The texts tree is kept until the end of the method because page belongs to it. Both load and
  // languagePage have already recorded their own findings.
  if (!window || !page) return;

  // The language, as the wizard applies it: the licence text and its panel height, then
  // every label of the install page into the control of the same name.
  if (ui::CControlUI* licence = window->FindControl(language.licenceControl)) {
    setText(*window, "license_text", licence->GetText());
    if (ui::CControlUI* panel = window->FindControl("license_text_layout")) {
      panel->SetFixedHeight(licenceHeight(languageIndex));
    }
  }
  if (const ui::CContainerUI* labels = page->AsContainer()) {
    for (int i = 0; i < labels->GetCount(); ++i) {
      ui::CControlUI* label = labels->GetItemAt(i);
      std::string text = label->GetText();
      // Only these two labels are templates; they are filled with the preview values 40 and 12.3.
      if (label->GetName() == "install_label") text = formatProgressText(text, kPreviewPercent);
      if (label->GetName() == "space_free") text = formatProgressText(text, kPreviewFreeGb);
      setText(*window, label->GetName().c_str(), text);
    }
  }

  const auto scene = [&](const char* state) { return lang + ": main window, " + state; };
  const auto file = [&](const char* state) { return "main-" + lang + "-" + state; };
  const std::string watchId = layout + " " + lang;
  selectPage(*window, "main_tablayout", 0);
  selectPage(*window, "page_layout", 0);
  // set_layout page 1 is shown for the collapsed and settings shots, and page 0 for the licence
  // shot that follows.
  selectPage(*window, "set_layout", 1);
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("collapsed"), file("collapsed"));
  shoot(*window, watchId, {kMainWidth, kExpandedHeight}, scene("settings panel"), file("settings"));
  selectPage(*window, "set_layout", 0);
  shoot(*window, watchId, {kMainWidth, kExpandedHeight}, scene("licence panel"), file("licence"));

  // The slide pictures are cut from this window before it moves on to the progress page.
  slides(*window, lang);
  if (auto* progress = dynamic_cast<ui::CProgressUI*>(window->FindControl("install_progress"))) {
    progress->SetValue(static_cast<int>(kPreviewPercent));
  }
  selectPage(*window, "main_tablayout", 1);
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("progress page"), file("progress"));

  selectPage(*window, "main_tablayout", 0);
  selectPage(*window, "page_layout", 1);
  if (ui::CControlUI* top = window->FindControl("backgroudlayout")) top->SetBkImage("skin/backgroud_complete.png");
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("finished"), file("finished"));
  // The failed state is built on top of the finished state: only the finish text and the start
  // button change.
  setText(*window, "finish_label", kFailedText);
  if (ui::CControlUI* start = window->FindControl("start_app")) start->SetEnabled(false);
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("failed"), file("failed"));
}

void Previewer::slides(ui::CPaintManagerUI& window, const std::string& lang) {
  ui::CControlUI* area = window.FindControl("image_play");
  if (!area) return;
  SlideShowMetrics metrics;
  while (window.FindControl("image_play_option" + std::to_string(metrics.count + 1))) ++metrics.count;
  if (const ui::CControlUI* id = window.FindControl("Software_id")) {
    metrics.softwareId = std::atoi(id->GetText().c_str());
  }
  CSlideShow show(metrics, *area, window, skin_, true);
  {
    // Captions are drawn during start(), so the watch covers only that call.
    CaptionWatch watch(lang + ": slide captions", findings_);
    show.start();
  }
  area->SetBkImage("FirstFrame");
  // The strip holds the pictures side by side, each with its captions.
  cairo_surface_t* strip = window.GetRegisteredImage("Merge");
  for (int i = 0; strip && i < show.pictureCount(); ++i) {
    SurfacePtr slide(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, metrics.width, metrics.height));
    cairo_t* cr = cairo_create(slide.get());
    // Slide i is cut from the strip by shifting it i slide widths left. When no "Merge" image is
    // registered, no slide files are written.
    cairo_set_source_surface(cr, strip, -i * metrics.width, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    save("slide-" + lang + "-" + std::to_string(i + 1), slide.get());
  }
}

void Previewer::messageBoxes(const Language& language) {
  const std::string lang = shortName(language);
  ui::CControlUI* page = nullptr;
  std::unique_ptr<ui::CControlUI> texts = languagePage(language, "message_page", &page);
  if (!page) return;
  for (const BoxKind& kind : kBoxKinds) {
    const MessageBoxPresentation look = messageBoxPresentation(static_cast<int>(kind.kind));
    std::unique_ptr<ui::CPaintManagerUI> box = load(look.layoutFile);
    // A box layout that does not build ends the loop, so the later kinds get no picture.
    if (!box) return;
    if (ui::CControlUI* icon = box->FindControl("iconimage")) icon->SetBkImage(look.icon);
    if (ui::CControlUI* no = box->FindControl("btn_no")) no->SetVisible(look.noVisible);
    setText(*box, "btn_yes", labelText(page, look.yesKey));
    setText(*box, "btn_no", labelText(page, look.noKey));
    setText(*box, "msg_describe", labelText(page, look.describeKey));
    setText(*box, "msg_question", labelText(page, look.questionKey));
    shoot(*box, std::string(look.layoutFile) + " " + lang, box->GetWindowAttributes().size,
          lang + ": message box " + kind.name, "box-" + lang + "-" + kind.name);
  }
}

void Previewer::alternateMessageBox() {
  const std::string layout = messageBoxPresentation(kAlternateBoxKind).layoutFile;
  if (std::unique_ptr<ui::CPaintManagerUI> box = load(layout)) {
    // No language texts are applied; the layout's own texts are shown.
    shoot(*box, layout, box->GetWindowAttributes().size, "alternate message box", "box-alternate");
  }
}

void Previewer::splash() {
  const std::string layout = "transWnd.xml";
  std::unique_ptr<ui::CPaintManagerUI> window = load(layout);
  if (!window) return;
  // The product's version from the built-in configuration, as the splash shows it.
  std::unique_ptr<ui::CControlUI> configure = ui::buildControlTree(skin_, "configure/configure.xml");
  const ui::CControlUI* version = ui::findControl(configure.get(), "Software_version");
  if (ui::CControlUI* label = window->FindControl("version"); label && version) {
    // The version text is appended to what the label already holds.
    label->SetText(label->GetText() + splashVersionText(version->GetText()));
  }
  ui::CControlUI* logo = window->FindControl("foreImage");
  ui::CControlUI* light = window->FindControl("outImage");
  shoot(*window, layout, window->GetWindowAttributes().size, "splash, before its first tick", "splash-00");
  // The ticks that show every logo and every light frame, and the first without the light.
  for (unsigned tick : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 23u}) {
    const SplashFrame frame = splashFrame(tick);
    if (logo) logo->SetBkImage(frame.logo);
    if (light) light->SetBkImage(frame.overlay);
    char file[32];
    // Files are numbered tick + 1, so the listed ticks give splash-01 to splash-11 and splash-24,
    // after splash-00.
    std::snprintf(file, sizeof file, "splash-%02u", tick + 1);
    shoot(*window, layout, window->GetWindowAttributes().size, "splash, tick " + std::to_string(tick + 1), file);
  }
}

SurfacePtr contactSheet(const std::vector<Shot>& shots) {
  constexpr int kColumns = 8, kGap = 8, kLabelHeight = 14;
  // Every cell is as large as the largest thumbnail, and the starting value of 1 keeps an empty
  // list from giving a zero-sized sheet.
  int cellWidth = 1, cellHeight = 1;
  for (const Shot& shot : shots) {
    cellWidth = std::max(cellWidth, cairo_image_surface_get_width(shot.thumbnail.get()));
    cellHeight = std::max(cellHeight, cairo_image_surface_get_height(shot.thumbnail.get()));
  }
  // The sheet always has 8 columns and at least one row. For example, 20 shots with a largest
  // thumbnail of 162 x 140 give 3 rows on a 1368 x 494 sheet.
  const int rows = std::max<int>(1, (static_cast<int>(shots.size()) + kColumns - 1) / kColumns);
  const int width = kGap + kColumns * (cellWidth + kGap);
  const int height = kGap + rows * (cellHeight + kLabelHeight + kGap);
  SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);  // grey, so transparent windows show their edges
  cairo_paint(cr);
  ui::TextStyle label;
  label.font = ui::FontInfo{"Tahoma", 10, false, false, false};
  label.format.endEllipsis = true;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const int x = kGap + static_cast<int>(i % kColumns) * (cellWidth + kGap);
    const int y = kGap + static_cast<int>(i / kColumns) * (cellHeight + kLabelHeight + kGap);
    cairo_set_source_surface(cr, shots[i].thumbnail.get(), x, y);
    cairo_paint(cr);
    // The name right below its picture, whatever the picture's height.
    const int below = y + cairo_image_surface_get_height(shots[i].thumbnail.get());
    // The label is clipped to the cell width and ends in an ellipsis when it is too long.
    ui::drawText(cr, ui::UIRect{x, below, x + cellWidth, below + kLabelHeight}, shots[i].file, label);
  }
  cairo_destroy(cr);
  return sheet;
}

}  // namespace qm::preview
