#include "Previewer.h"

#include <algorithm>
#include <cstring>

#include "Common/Languages.h"
#include "Common/ProgressText.h"
#include "TextFitWatch.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/DialogBuilder.h"
#include "toolkit/OffscreenRender.h"
#include "toolkit/TextRenderer.h"

namespace qm::preview {

namespace {

constexpr int kMainWidth = 650, kCollapsedHeight = 360, kExpandedHeight = 560;
constexpr int kSlideWidth = 650, kSlideHeight = 300;
constexpr double kThumbnailScale = 0.25;
// What the previews fill the templates with: a progress of 40 per cent, 12.3 GB free.
constexpr double kPreviewPercent = 40, kPreviewFreeGb = 12.3;
constexpr const char* kFailedText = "Install failed, please install again!";
constexpr const char* kPreviewVersion = "5.0.0";

// "language_german.xml" -> "german".
std::string shortName(const Language& language) {
  std::string name = language.file;
  if (name.rfind("language_", 0) == 0) name.erase(0, std::strlen("language_"));
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

void selectPage(ui::CPaintManagerUI& window, const char* tab, int page) {
  if (auto* layout = dynamic_cast<ui::CTabLayoutUI*>(window.FindControl(tab))) layout->SelectItem(page);
}

void setText(ui::CPaintManagerUI& window, const char* name, const std::string& text) {
  if (ui::CControlUI* control = window.FindControl(name)) control->SetText(text);
}

SurfacePtr pngFromBytes(const std::string& bytes) {
  struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
  } reader{bytes};
  auto read = [](void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  };
  SurfacePtr surface(cairo_image_surface_create_from_png_stream(read, &reader));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

// The message boxes: which language-file keys fill which control, the icon, and whether
// the second button shows.
struct BoxKind {
  int value;
  const char* name;
  const char* icon;
  const char* describe;
  const char* question;  // null: no question text
  const char* yes;
  const char* no;        // null: the hidden button's text is emptied
  bool noShown;
};
constexpr const char* kHelpIcon = "skin\\message_help.png";
constexpr const char* kErrorIcon = "skin\\message_exclamation.png";
constexpr BoxKind kBoxKinds[] = {
    {0, "replace", kHelpIcon, "ReplaceDesText", "ReplaceQueText", "ReplaceText", "CancelText", true},
    {2, "cancel", kHelpIcon, "CancelDesText", "CancelQueText", "YesText", "NoText", true},
    {3, "app-exist", kHelpIcon, "AppExistDesText", "AppExistQueText", "YesText", "NoText", true},
    {4, "path-error", kErrorIcon, "PathErrorDesText", nullptr, "OkButtonText", nullptr, false},
    {6, "install-timeout", kErrorIcon, "InstallRunTimeOutDesText", "InstallRunTimeOutQueText", "ConfirmText",
     "CancelText", false},
    {7, "md5-fail", kErrorIcon, "MD5FailDesText", "MD5FailQueText", "ConfirmText", "CancelText", false},
    {8, "url-fail", kErrorIcon, "UrlFailDexText", "UrlFailQueText", "ConfirmText", "CancelText", false},
    {9, "internet-fail", kErrorIcon, "InternetFailDesText", "InternetFailQueText", "ConfirmText", "CancelText", false},
    {10, "internet-timeout", kErrorIcon, "InternetTimeoutDesText", "InternetTimeoutQueText", "ConfirmText",
     "CancelText", false},
    {11, "no-space", kErrorIcon, "NoEnoughSpaceDesText", nullptr, "OkButtonText", nullptr, false},
};

std::string labelText(ui::CControlUI* page, const char* key) {
  if (!key) return {};
  ui::CControlUI* label = ui::findControl(page, key);
  return label ? label->GetText() : std::string();
}

// The slide captions of a language's install page: "anima_text_1", "anima_text_2", ...
// up to the first number missing.
std::vector<std::string> captionsOf(ui::CControlUI* page) {
  std::vector<std::string> captions;
  for (int n = 1; ui::CControlUI* caption = ui::findControl(page, "anima_text_" + std::to_string(n)); ++n) {
    captions.push_back(caption->GetText());
  }
  return captions;
}

// Lists the slide texts that do not fit (they are drawn into the picture, no window).
class CaptionWatch : public ui::ITextObserver {
 public:
  CaptionWatch(std::string scene, Findings& findings) : scene_(std::move(scene)), findings_(findings), scope_(this) {}
  void textDrawn(const ui::UIRect& box, std::string_view text, const ui::TextResult& result) override {
    if (result.fits && result.missingGlyphs == 0) return;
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
    TextFitWatch watch(window, layout, scene, findings_);
    picture.reset(ui::renderToSurface(window));
  }
  if (!picture) {
    findings_.add("render " + file, "cannot render " + scene);
    return;
  }
  const std::string path = (outDir_ / (file + ".png")).string();
  if (cairo_surface_write_to_png(picture.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    findings_.add("write " + path, "cannot write " + path);
  }
  keep(file, picture.get());
}

void Previewer::keep(const std::string& file, cairo_surface_t* picture) {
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
      if (label->GetName() == "install_label") text = formatProgressText(text, kPreviewPercent);
      if (label->GetName() == "space_free") text = formatProgressText(text, kPreviewFreeGb);
      setText(*window, label->GetName().c_str(), text);
    }
  }
  const std::vector<std::string> captions = captionsOf(page);

  const auto scene = [&](const char* state) { return lang + ": main window, " + state; };
  const auto file = [&](const char* state) { return "main-" + lang + "-" + state; };
  const std::string watchId = layout + " " + lang;
  selectPage(*window, "main_tablayout", 0);
  selectPage(*window, "page_layout", 0);
  selectPage(*window, "set_layout", 1);
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("collapsed"), file("collapsed"));
  shoot(*window, watchId, {kMainWidth, kExpandedHeight}, scene("settings panel"), file("settings"));
  selectPage(*window, "set_layout", 0);
  shoot(*window, watchId, {kMainWidth, kExpandedHeight}, scene("licence panel"), file("licence"));

  if (SurfacePtr first = slidePicture(1, captions, scene("first slide"))) {
    window->AddImage("FirstFrame", first.get());
    if (ui::CControlUI* play = window->FindControl("image_play")) play->SetBkImage("FirstFrame");
  }
  if (auto* progress = dynamic_cast<ui::CProgressUI*>(window->FindControl("install_progress"))) {
    progress->SetValue(static_cast<int>(kPreviewPercent));
  }
  selectPage(*window, "main_tablayout", 1);
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("progress page"), file("progress"));

  selectPage(*window, "main_tablayout", 0);
  selectPage(*window, "page_layout", 1);
  if (ui::CControlUI* top = window->FindControl("backgroudlayout")) top->SetBkImage("skin/backgroud_complete.png");
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("finished"), file("finished"));
  setText(*window, "finish_label", kFailedText);
  if (ui::CControlUI* start = window->FindControl("start_app")) start->SetEnabled(false);
  shoot(*window, watchId, {kMainWidth, kCollapsedHeight}, scene("failed"), file("failed"));
}

void Previewer::messageBoxes(int, const Language& language) {
  const std::string layout = "MessageBox.xml", lang = shortName(language);
  ui::CControlUI* page = nullptr;
  std::unique_ptr<ui::CControlUI> texts = languagePage(language, "message_page", &page);
  if (!page) return;
  for (const BoxKind& kind : kBoxKinds) {
    std::unique_ptr<ui::CPaintManagerUI> box = load(layout);
    if (!box) return;
    if (ui::CControlUI* icon = box->FindControl("iconimage")) icon->SetBkImage(kind.icon);
    if (ui::CControlUI* no = box->FindControl("btn_no")) no->SetVisible(kind.noShown);
    setText(*box, "btn_yes", labelText(page, kind.yes));
    setText(*box, "btn_no", labelText(page, kind.no));
    setText(*box, "msg_describe", labelText(page, kind.describe));
    setText(*box, "msg_question", labelText(page, kind.question));
    shoot(*box, layout + " " + lang, box->GetWindowAttributes().size,
          lang + ": message box " + kind.name, "box-" + lang + "-" + kind.name);
  }
}

void Previewer::alternateMessageBox() {
  const std::string layout = "MessageBox_down.xml";
  if (std::unique_ptr<ui::CPaintManagerUI> box = load(layout)) {
    shoot(*box, layout, box->GetWindowAttributes().size, "alternate message box", "box-alternate");
  }
}

SurfacePtr Previewer::slidePicture(int i, const std::vector<std::string>& captions, const std::string& scene) {
  const auto bytes = skin_.read("skin\\anima\\" + std::to_string(i) + ".png");
  SurfacePtr image = bytes ? pngFromBytes(*bytes) : nullptr;
  if (!image) return nullptr;
  SurfacePtr slide(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSlideWidth, kSlideHeight));
  cairo_t* cr = cairo_create(slide.get());
  cairo_save(cr);
  cairo_scale(cr, static_cast<double>(kSlideWidth) / cairo_image_surface_get_width(image.get()),
              static_cast<double>(kSlideHeight) / cairo_image_surface_get_height(image.get()));
  cairo_set_source_surface(cr, image.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  const std::size_t position = static_cast<std::size_t>(i - 1);
  if (position < captions.size() && !captions[position].empty()) {
    std::string caption = captions[position];
    if (const auto br = caption.find("{n}"); br != std::string::npos) caption.replace(br, 3, "\n");
    ui::TextStyle style;
    style.font = ui::FontInfo{"Microsoft YaHei", 15, true, false, false};  // 11 points
    style.color = 0xFF4A4A4A;
    style.format.align = ui::HorizontalAlign::Center;
    style.format.valign = ui::VerticalAlign::Top;
    style.format.singleLine = false;
    CaptionWatch watch(scene, findings_);
    ui::drawText(cr, ui::UIRect{30, 40, kSlideWidth - 30, 140}, caption, style);
  }
  cairo_destroy(cr);
  return slide;
}

void Previewer::slides(int, const Language& language) {
  const std::string lang = shortName(language);
  ui::CControlUI* page = nullptr;
  std::unique_ptr<ui::CControlUI> texts = languagePage(language, "install_page", &page);
  if (!page) return;
  const std::vector<std::string> captions = captionsOf(page);
  for (int i = 1;; ++i) {
    const std::string name = "slide-" + lang + "-" + std::to_string(i);
    SurfacePtr slide = slidePicture(i, captions, lang + ": slide " + std::to_string(i));
    if (!slide) break;
    const std::string path = (outDir_ / (name + ".png")).string();
    if (cairo_surface_write_to_png(slide.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
      findings_.add("write " + path, "cannot write " + path);
    }
    keep(name, slide.get());
  }
}

void Previewer::splash() {
  const std::string layout = "transWnd.xml";
  std::unique_ptr<ui::CPaintManagerUI> window = load(layout);
  if (!window) return;
  if (ui::CControlUI* version = window->FindControl("version")) version->SetText(version->GetText() + kPreviewVersion);
  ui::CControlUI* fore = window->FindControl("foreImage");
  ui::CControlUI* light = window->FindControl("outImage");
  // The frames of the first ticks, which show every logo and every light frame, and the
  // first frame without the light overlay.
  for (int tick : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24}) {
    if (tick > 0 && fore) fore->SetBkImage("skin/gif/" + std::to_string((tick - 1) % 9 + 1) + ".png");
    if (tick > 0 && light) light->SetBkImage(tick < 24 ? "skin/light_gif/" + std::to_string(tick % 12 + 1) + ".png" : "");
    char file[32];
    std::snprintf(file, sizeof file, "splash-%02d", tick);
    shoot(*window, layout, window->GetWindowAttributes().size, "splash, tick " + std::to_string(tick), file);
  }
}

SurfacePtr contactSheet(const std::vector<Shot>& shots) {
  constexpr int kColumns = 8, kGap = 8, kLabelHeight = 14;
  int cellWidth = 1, cellHeight = 1;
  for (const Shot& shot : shots) {
    cellWidth = std::max(cellWidth, cairo_image_surface_get_width(shot.thumbnail.get()));
    cellHeight = std::max(cellHeight, cairo_image_surface_get_height(shot.thumbnail.get()));
  }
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
    ui::drawText(cr, ui::UIRect{x, y + cellHeight, x + cellWidth, y + cellHeight + kLabelHeight}, shots[i].file, label);
  }
  cairo_destroy(cr);
  return sheet;
}

}  // namespace qm::preview
