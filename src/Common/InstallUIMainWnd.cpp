/*
 * Drives the installer's main window. InitWindow binds named controls, loads the product record
 * and picks a UI language. Notify and HandleMessage send clicks, selection changes, timers and the
 * UM_ messages to their handlers. startInstall runs the InstallChecks on the UI thread, then hands
 * the install worker what it needs and starts the slide show. The worker reaches the window
 * through methods that run at once on the UI thread or are posted to it, and the few fields it
 * reads are guarded by fieldsLock_.
 */
#include "Common/InstallUIMainWnd.h"

#include <cstdio>

#include "Common/InstallChecks.h"
#include "Common/MainWindowHost.h"
#include "Common/InstallWorker.h"
#include "Common/InstallerDownload.h"
#include "Common/InstallerFiles.h"
#include "Common/Languages.h"
#include "Common/ProgressText.h"
#include "app/LayoutLabels.h"
#include "logging/DiagnosticLog.h"
#include "platform/DiskSpace.h"
#include "reporting/EventSink.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/DialogBuilder.h"
#include "windows/CSlideShow.h"
#include "windows/SlideTransitions.h"

namespace qm {

namespace {

// The product folder name the browse result is given unless it holds it already.
constexpr const char* kMakerFolderName = "Quillmarsh";
constexpr const char* kCompletedBackground = "skin/backgroud_complete.png";
// Set as the default colour of disabled text in InitWindow.
constexpr ui::UIColor kDisabledTextColor = 0xFFFFFFFF;
// Pages of set_layout, selected by the two panel toggles.
constexpr int kLicensePage = 0;
constexpr int kSettingsPanelPage = 1;
constexpr int kInstallRow = 0;
// The show's pictures and their size.
constexpr int kSlideWidth = 650;
constexpr int kSlideHeight = 300;
// The timer that steps a running transition.
constexpr int kSlideStepTimer = SLIDE_TIMER + 1;

// Turns a byte count into the gigabytes shown; for example 2147483648 bytes is 2.0.
constexpr double kBytesPerGb = 1024.0 * 1024.0 * 1024.0;

std::string trimmed(const std::string& text) {
  // Only spaces and tabs are stripped, and an all-blank text gives empty. Example: "  C:/A \t"
  // gives "C:/A".
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// "space_need" is formatted with a text; the shipped templates hold no placeholder. The
// template is skin data, so only "%s" and "%%" are understood.
std::string formatSpaceNeed(const std::string& templ, const std::string& productSize) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < templ.size(); ++i) {
    // A '%' as the last character has no successor and is copied as it is, like any other '%'
    // sequence not handled below.
    if (templ[i] == '%' && i + 1 < templ.size()) {
      if (templ[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Only the first %s takes the size; later ones stay literal. Example: "Need %s (%%)" with
      // "1.2 GB" gives "Need 1.2 GB (%)".
      if (templ[i + 1] == 's' && !used) {
        out += productSize;
        used = true;
        ++i;
        continue;
      }
    }
    out += templ[i];
  }
  return out;
}

}  // namespace

// With no host given, the window makes and owns a MainWindowHost; host_ refers to whichever one is
// used.
InstallUIMainWnd::InstallUIMainWnd(WizardServices services, IWizardHost* host)
    : ownHost_(host ? nullptr : std::make_unique<MainWindowHost>(*this, services)),
      host_(host ? *host : *ownHost_),
      services_(std::move(services)) {}

long InstallUIMainWnd::HandleMessage(unsigned message, long wParam, long lParam) {
  // Timer messages and the window's own message range are consumed here; everything else goes to
  // the base implementation.
  if (message == ui::WM_TIMER) {
    onTimer(static_cast<int>(wParam));
    return 0;
  }
  // Every id from UM_SHOW_LINKS to UM_CLEAR_DOWNLOAD inclusive goes to handleMessage, which
  // ignores ids it does not know.
  if (message >= static_cast<unsigned>(UM_SHOW_LINKS) && message <= static_cast<unsigned>(UM_CLEAR_DOWNLOAD)) {
    handleMessage(static_cast<int>(message));
    return 0;
  }
  return WindowImplBase::HandleMessage(message, wParam, lParam);
}

long InstallUIMainWnd::OnSysCommand(unsigned command, bool& handled) {
  // The system close command quits the message loop at once, without the prompt that the close
  // button brings.
  if (command == ui::SC_CLOSE) {
    handled = true;
    onSystemClose();
    return 0;
  }
  return WindowImplBase::OnSysCommand(command, handled);
}

InstallUIMainWnd::~InstallUIMainWnd() = default;

ui::CControlUI* InstallUIMainWnd::control(const std::string& name) const {
  // Before InitWindow sets layout_, every lookup answers null.
  return layout_ ? layout_->FindControl(name) : nullptr;
}

void InstallUIMainWnd::findControls() {
  installButton_ = dynamic_cast<ui::CButtonUI*>(control("install_btn"));
  licenseCheckbox_ = dynamic_cast<ui::CCheckBoxUI*>(control("license_checkbox"));
  setLayout_ = dynamic_cast<ui::CTabLayoutUI*>(control("set_layout"));
  languageCombo_ = dynamic_cast<ui::CComboUI*>(control("language_combox"));
  pathEdit_ = control("install_file_path_edit");
  imagePlay_ = control("image_play");
  slideOptions_.clear();
  // Dots are found by consecutive names image_play_option1, image_play_option2 and so on; the
  // first missing number ends the list.
  for (int n = 1;; ++n) {
    auto* option = dynamic_cast<ui::COptionUI*>(control("image_play_option" + std::to_string(n)));
    if (!option) break;
    slideOptions_.push_back(option);
  }
}

void InstallUIMainWnd::InitWindow(ui::CPaintManagerUI& layout) {
  layout_ = &layout;
  layout.SetDefaultDisabledColor(kDisabledTextColor);
  findControls();

  LayoutLabels labels(layout);
  ProductRecordLoad load = services_.loadRecord(labels);
  record_ = std::move(load.record);
  layoutLanguageId_ = load.layoutLanguageId;

  const std::string defaultFolder = services_.programFilesFolder + "/" + kMakerFolderName;
  if (pathEdit_) pathEdit_->SetText(defaultFolder);

  // Written under fieldsLock_ because productFolderName() reads it under the same lock; it stays
  // empty when no record has loaded.
  if (record_ && record_->isLoaded()) {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    productFolderName_ = record_->softwareName;
  }
  // The log path is set only when the record has loaded and a configureLog service is given.
  if (record_ && record_->isLoaded() && services_.configureLog) logPath_ = services_.configureLog(*record_);

  QLOG << requestLine(load.layoutDownloaderId, load.layoutSiteId, load.layoutLanguageId);
  if (record_) {
    record_->printContent();
    if (services_.setProductInfo) {
      services_.setProductInfo(record_->softwareId, record_->siteId, layoutLanguageId_, record_->softwareName,
                               record_->softwareVersion);
    }
  }
  // Comes last because it applies texts to the controls found above and collapses the window.
  detectUiLanguage();
}

// --- Languages ---

void InstallUIMainWnd::detectUiLanguage() {
  // The country for the user's language id gives both the starting language index and the label of
  // the country event.
  const Country country = countryForLanguageId(services_.userLanguageId);
  languageIndex_ = country.languageIndex;
  services_.environment.events.post(events::kCountry, country.name);
  if (languageCombo_) {
    // Selecting another entry notifies "itemselect", which applies the language once.
    languageIndex_ = selectLanguageItem(*languageCombo_, country.languageIndex);
  }
  // Called whether or not the combo's selection changed above.
  applyLanguage();
  setExpanded(false);
}

void InstallUIMainWnd::applyLanguage() {
  const int32_t index = languageIndex_;
  const Language* language = findLanguage(index);
  // An unknown index skips the licence and the language file and keeps the current texts, but the
  // links and space labels below are still refreshed.
  if (language) {
    // The licence text is copied from a per-language control into license_text, and its layout
    // gets a height chosen by language.
    if (ui::CControlUI* licence = control(language->licenceControl)) {
      if (ui::CControlUI* text = control("license_text")) text->SetText(licence->GetText());
      services_.environment.events.post(events::kLanguageSetting, language->eventLabel);
      if (ui::CControlUI* extent = control("license_text_layout")) extent->SetFixedHeight(licenceHeight(index));
    }
  }

  std::string error;
  std::unique_ptr<ui::CControlUI> texts;
  // The language file is built into a separate control tree; the children of its install_page
  // carry the texts, which are copied by name onto the window's controls.
  if (language) texts = ui::buildControlTree(*services_.skin, languageFilePath(index), nullptr, &error);
  if (!texts) QLOG << " Language file of index " << index << " not applied: " << error;
  ui::CControlUI* page = texts ? ui::findControl(texts.get(), "install_page") : nullptr;
  if (ui::CContainerUI* labels = page ? page->AsContainer() : nullptr) {
    // Each of the three templates is remembered even when the window has no control of that name.
    for (int i = labels->GetCount() - 1; i >= 0; --i) {
      const ui::CControlUI* label = labels->GetItemAt(i);
      const std::string& name = label->GetName();
      if (name == "install_label") {
        // progressTemplate() reads this one under the same lock; the space templates are used only
        // by refreshSpaceLabels.
        std::lock_guard<std::mutex> guard(fieldsLock_);
        progressTemplate_ = label->GetText();
      } else if (name == "space_need") {
        spaceNeedTemplate_ = label->GetText();
      } else if (name == "space_free") {
        spaceFreeTemplate_ = label->GetText();
      }
      if (ui::CControlUI* target = control(name)) target->SetText(label->GetText());
    }
  }

  // Hidden now and shown by UM_SHOW_LINKS, so their new texts are laid out afresh.
  if (ui::CControlUI* link = control("license_link")) link->SetVisible(false);
  if (ui::CControlUI* setting = control("install_setting")) setting->SetVisible(false);
  // Reformats the space labels so they use the templates just loaded.
  refreshSpaceLabels();
  postMessage(UM_SHOW_LINKS);
}

void InstallUIMainWnd::refreshSpaceLabels() {
  if (ui::CControlUI* free = control("space_free")) {
    // Uses the language's template and the last gigabyte figure stored by updateDiskSpace.
    free->SetText(formatProgressText(spaceFreeTemplate_, freeSpaceGb_));
  }
  if (ui::CControlUI* need = control("space_need")) {
    const ui::CControlUI* size = control("ProductSize");
    // The needed size is the text of the ProductSize control; without that control %s is replaced
    // by nothing.
    need->SetText(formatSpaceNeed(spaceNeedTemplate_, size ? size->GetText() : std::string()));
  }
}

// --- Geometry and panels ---

void InstallUIMainWnd::setExpanded(bool expanded) {
  host_.setWindowHeight(expanded ? kExpandedHeight : kCollapsedHeight);
}

void InstallUIMainWnd::toggleSettingsPanel() {
  if (!setLayout_) return;
  // Three cases: closed opens the settings page; open and showing settings collapses the window;
  // open but showing the licence switches back to settings and expands, leaving the flag true.
  if (!settingsPanelOpen_) {
    services_.environment.events.post(events::kDownloadSetting);
    setLayout_->SelectItem(kSettingsPanelPage);
    setExpanded(true);
    settingsPanelOpen_ = true;
  } else if (setLayout_->GetCurSel() == kSettingsPanelPage) {
    setExpanded(false);
    settingsPanelOpen_ = false;
  } else {
    services_.environment.events.post(events::kDownloadSetting);
    setExpanded(true);
    setLayout_->SelectItem(kSettingsPanelPage);
  }
}

void InstallUIMainWnd::toggleLicensePanel() {
  if (!setLayout_) return;
  // The same three cases for the licence page; the two flags are kept apart.
  if (!licensePanelOpen_) {
    setLayout_->SelectItem(kLicensePage);
    setExpanded(true);
    licensePanelOpen_ = true;
  } else if (setLayout_->GetCurSel() == kLicensePage) {
    setExpanded(false);
    licensePanelOpen_ = false;
  } else {
    setLayout_->SelectItem(kLicensePage);
    setExpanded(true);
  }
}

// --- Notifications ---

void InstallUIMainWnd::Notify(ui::TNotifyUI& msg) {
  ui::CControlUI* sender = msg.pSender;
  // Notifications without a sender are ignored.
  if (!sender) return;
  if (msg.sType == "click") {
    onClick(sender);
  } else if (msg.sType == "link") {
    if (sender->GetName() == "license_link") toggleLicensePanel();
  } else if (msg.sType == "itemselect") {
    if (sender == languageCombo_) {
      // The combo's selected position is used directly as the language index.
      languageIndex_ = languageCombo_->GetCurSel();
      applyLanguage();
    }
  } else if (msg.sType == "selectchanged") {
    onDotSelected(sender);
  }
}

void InstallUIMainWnd::onClick(ui::CControlUI* sender) {
  const std::string& name = sender->GetName();
  IEventSink& events = services_.environment.events;
  if (name == "closebtn") {
    confirmClose();
  } else if (name == "minbtn") {
    events.post(events::kClickHide);
    host_.minimise();
  } else if (name == "install_minbtn") {
    host_.minimise();
  } else if (name == "install_btn") {
    events.post(events::kClickInstall);
    startInstall();
  } else if (name == "browser_btn") {
    events.post(events::kClickBrowse);
    browseInstallFolder();
  } else if (name == "license_checkbox") {
    onLicenseCheckboxClick();
  } else if (name == "start_app") {
    events.post(events::kStart);
    launchProduct();
  } else if (name == "install_setting") {
    toggleSettingsPanel();
  }
}

void InstallUIMainWnd::onLicenseCheckboxClick() {
  if (!licenseCheckbox_) return;
  // The click arrives before the box changes: its state is the one being left.
  const bool wasChecked = licenseCheckbox_->IsChecked();
  if (wasChecked) {
    if (installButton_) installButton_->SetEnabled(false);
    services_.environment.events.post(events::kDisagreeTermsService);
  } else {
    if (installButton_) installButton_->SetEnabled(true);
    services_.environment.events.post(events::kAgreeProxy);
  }
}

// --- Folder ---

void InstallUIMainWnd::browseInstallFolder() {
  std::optional<std::string> chosen = host_.chooseFolder();
  // Cancelling or choosing an empty path leaves the field and the space labels as they were.
  if (!chosen || chosen->empty()) return;
  std::string path = *chosen;
  // Free space is measured on the folder as chosen, before the maker folder name is appended.
  updateDiskSpace(path);
  // Example: choosing "D:/Apps" gives "D:/Apps/" followed by the maker folder name; a path that
  // already contains that name anywhere is kept as it is.
  if (path.find(kMakerFolderName) == std::string::npos) {
    if (path.back() != '/') path += '/';
    path += kMakerFolderName;
  }
  services_.environment.events.post(events::kDownloadPath);
  if (pathEdit_) pathEdit_->SetText(path);
}

void InstallUIMainWnd::updateDiskSpace(const std::string& folder) {
  // A failed query keeps the free space found before, so its label keeps its text.
  uint64_t bytes = 0;
  if (services_.environment.diskSpace.freeBytes(folder, &bytes)) {
    // Example: 53687091200 bytes is shown as 50.0.
    freeSpaceGb_ = static_cast<float>(static_cast<double>(bytes) / kBytesPerGb);
  }
  refreshSpaceLabels();
}

// --- Installing ---

void InstallUIMainWnd::startInstall() {
  // Without a record nothing happens, not even a message.
  if (!record_) return;
  InstallChecks checks(*record_, *this, services_.environment);
  // AppIsRunning answers true when the product is not running; every failing check has already
  // shown its own box.
  if (!checks.AppIsRunning()) return;
  if (!checks.prepareInstallFolder()) return;
  // The result of stopping the service is ignored, and installation goes on either way.
  checks.stopProductService();

  host_.setWindowHeight(kCollapsedHeight);
  host_.centre();
  // The progress label starts at 0 before the worker reports anything.
  setControlText("install_label", formatProgressText(progressTemplate(), 0.0));

  // What the worker reads, fixed now: it never reads a control on its own thread.
  startInstallThread(*record_, *this, host_, services_.environment, takeInstallStart(*this),
                     services_.download);

  // The background changes to the completed picture as soon as the worker is started, and the
  // slide show begins.
  if (ui::CControlUI* background = control("backgroudlayout")) background->SetBkImage(kCompletedBackground);
  startSlideShow();
}

void InstallUIMainWnd::confirmClose() {
  IEventSink& events = services_.environment.events;
  // Once closePromptKind_ holds kCloseQuits the close button quits at once; any other value is
  // shown as the kind of message box.
  if (closePromptKind_ == kCloseQuits) {
    events.post(events::kCloseInstallCompleteWindow);
    host_.quitMessageLoop();
    return;
  }
  events.post(events::kCloseDownloadWindow);
  showMessageBox(static_cast<MessageBoxKind>(closePromptKind_.load()));
}

std::string InstallUIMainWnd::productExePath() const {
  if (!record_ || !record_->isLoaded()) return {};
  const std::string text = pathEdit_ ? pathEdit_->GetText() : std::string();
  // Built from the path field as it now reads, which holds any numbered alternative written back
  // by prepareInstallFolder. Example: field "C:/A", name Tool and process tool.exe give
  // "C:/A/Tool/tool.exe".
  std::string folder = trimmed(resolveInstallFolder(text, productFolderName()));
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + record_->processName;
}

void InstallUIMainWnd::launchProduct() {
  // The quotes keep a path with spaces as one argument.
  const std::string commandLine = "\"" + productExePath() + "\"";
  host_.hide();
  // The window hides first, then the host runs the splash with that command and the record's
  // version.
  host_.runSplash(commandLine, record_ ? record_->softwareVersion : std::string());
}

void InstallUIMainWnd::onSystemClose() { host_.quitMessageLoop(); }

// --- Slide show ---

int InstallUIMainWnd::getSlideMetric(int which) const {
  switch (which) {
    // Metric 0 is the slide count: one for single-slide downloaders, otherwise the number of dots.
    // Metrics 1 and 2 are the picture size, and any other value gives 0.
    case 0:
      if (record_ && isSingleSlideDownloader(record_->downloaderId)) return 1;
      return static_cast<int>(slideOptions_.size());
    case 1: return kSlideWidth;
    case 2: return kSlideHeight;
    default: return 0;
  }
}

int32_t InstallUIMainWnd::getSoftwareId() const { return record_ ? record_->softwareId : 0; }

void InstallUIMainWnd::startSlideShow() {
  if (!imagePlay_ || !layout_) return;
  SlideShowMetrics metrics{getSlideMetric(0), getSlideMetric(1), getSlideMetric(2), getSoftwareId()};
  slideShow_ = std::make_unique<CSlideShow>(metrics, *imagePlay_, *layout_, *services_.skin, true);
  slideShow_->start();
  // Slides are numbered from 1, like the dots.
  slideCurrent_ = 1;
  // Selecting the first dot notifies even though it is selected: that arms the timer.
  if (!slideOptions_.empty()) slideOptions_.front()->Selected(true);
  imagePlay_->SetBkImage("FirstFrame");
}

void InstallUIMainWnd::onDotSelected(ui::CControlUI* dot) {
  int index = 0;
  // Only the first three dots are recognised; any other sender leaves index at 0 and is ignored,
  // as is any dot before the show exists.
  for (size_t i = 0; i < slideOptions_.size() && i < 3; ++i) {
    if (slideOptions_[i] == dot) index = static_cast<int>(i) + 1;
  }
  if (index == 0 || !slideShow_) return;
  const int target = slideForDot(index);
  // Each selection arms the auto-advance timer again, so a manual pick puts off the next automatic
  // one by a full interval; a single-slide show never arms it.
  if (getSlideMetric(0) != 1) host_.setTimer(SLIDE_TIMER, services_.timings.slideInterval);
  // When slideTo starts a transition, a faster step timer drives it and the first step runs at
  // once.
  if (slideShow_->slideTo(slideCurrent_, target)) {
    host_.setTimer(kSlideStepTimer, services_.timings.slideStep);
    slideShow_->step();
  }
  slideCurrent_ = target;
}

void InstallUIMainWnd::onSlideTick() {
  // Advances by selecting the next dot, which notifies selectchanged and so reaches onDotSelected
  // the same way a click does.
  const int dot = nextDotAfter(slideCurrent_, static_cast<int>(slideOptions_.size()));
  if (dot >= 1 && dot <= static_cast<int>(slideOptions_.size())) slideOptions_[dot - 1]->Selected(true);
}

void InstallUIMainWnd::onTimer(int id) {
  if (id == SLIDE_TIMER) {
    onSlideTick();
  } else if (id == kSlideStepTimer) {
    // The step timer stops itself when there is no show or when step reports no more frames.
    if (!slideShow_ || !slideShow_->step()) host_.killTimer(kSlideStepTimer);
  }
}

// --- Window messages ---

void InstallUIMainWnd::handleMessage(int message) {
  switch (message) {
    case UM_SHOW_LINKS:
      if (ui::CControlUI* link = control("license_link")) link->SetVisible(true);
      if (ui::CControlUI* setting = control("install_setting")) setting->SetVisible(true);
      break;
    case UM_INSTALL_ENDED:
      // The end of installation brings the window back, collapsed and centred.
      host_.showRestored();
      host_.setWindowHeight(kCollapsedHeight);
      host_.centre();
      break;
    case UM_QUIT:
      host_.quitMessageLoop();
      break;
    case UM_CLEAR_DOWNLOAD:
      clearAppData();
      break;
    default:
      break;
  }
}

// --- IInstallWindow ---

void InstallUIMainWnd::onUIThread(std::function<void()> change) {
  // On the UI thread the change runs at once; from any other thread it is posted, so it happens
  // later and the caller does not wait for it.
  if (host_.isUIThread()) {
    change();
  } else {
    host_.post(std::move(change));
  }
}

std::string InstallUIMainWnd::progressTemplate() const {
  std::lock_guard<std::mutex> guard(fieldsLock_);
  return progressTemplate_;
}

std::string InstallUIMainWnd::productFolderName() const {
  std::lock_guard<std::mutex> guard(fieldsLock_);
  return productFolderName_;
}

std::string InstallUIMainWnd::installFolder() const {
  std::lock_guard<std::mutex> guard(fieldsLock_);
  return installFolder_;
}

void InstallUIMainWnd::setInstallFolder(const std::string& folder) {
  std::lock_guard<std::mutex> guard(fieldsLock_);
  installFolder_ = folder;
}

void InstallUIMainWnd::setClosePromptKind(int32_t kind) {
  // Even this flag is set on the UI thread, where confirmClose reads it.
  onUIThread([this, kind] { closePromptKind_ = kind; });
}

void InstallUIMainWnd::setControlText(const std::string& name, const std::string& text) {
  onUIThread([this, name, text] {
    if (ui::CControlUI* found = control(name)) found->SetText(text);
  });
}

void InstallUIMainWnd::setControlValue(const std::string& name, int value) {
  onUIThread([this, name, value] {
    if (auto* bar = dynamic_cast<ui::CProgressUI*>(control(name))) bar->SetValue(value);
  });
}

void InstallUIMainWnd::enableControl(const std::string& name, bool enabled) {
  onUIThread([this, name, enabled] {
    if (ui::CControlUI* found = control(name)) found->SetEnabled(enabled);
  });
}

void InstallUIMainWnd::selectPage(const std::string& layoutName, int page) {
  onUIThread([this, layoutName, page] {
    if (auto* tabs = dynamic_cast<ui::CTabLayoutUI*>(control(layoutName))) tabs->SelectItem(page);
  });
}

// Reads the control on the calling thread; when it is missing, false is returned and text is left
// untouched.
bool InstallUIMainWnd::findControlText(const std::string& name, std::string* text) const {
  const ui::CControlUI* found = control(name);
  if (!found) return false;
  *text = found->GetText();
  return true;
}

void InstallUIMainWnd::killTimer(int timerId) {
  onUIThread([this, timerId] { host_.killTimer(timerId); });
}

void InstallUIMainWnd::postMessage(int message) {
  // Always posted, even from the UI thread, so the handler runs after the current call has
  // returned.
  host_.post([this, message] { handleMessage(message); });
}

void InstallUIMainWnd::showMessageBox(MessageBoxKind kind) {
  // The language is read on the calling thread and passed along with the request.
  const int32_t language = languageIndex_;
  // The UI thread runs the box; a worker waits here until it has closed.
  host_.send([this, kind, language] { host_.runMessageBox(kind, language); });
}

void InstallUIMainWnd::clearAppData() {
  if (!record_) return;
  // Removes the downloaded installer files that belong to the record.
  removeDownloadedInstaller(installerFilesOf(*record_));
}

}  // namespace qm
