// The language table, the country table, the locale mapping and the combo choice, checked
// against the skin package the windows read.
#include <gtest/gtest.h>

#include <map>

#include "Common/Languages.h"
#include "platform/Locale.h"
#include "reporting/EventSink.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/SkinPackage.h"

namespace qm {
namespace {

// Opens the embedded skin archive once per process. A failure is reported by the EXPECT on the
// first open; later calls return the same null, so each test's ASSERT stops it.
std::shared_ptr<ui::SkinPackage> skin() {
  static std::shared_ptr<ui::SkinPackage> package = [] {
    std::string error;
    auto opened = ui::SkinPackage::open(ui::embeddedSkinArchive(), &error);
    EXPECT_NE(opened, nullptr) << error;
    return opened;
  }();
  return package;
}

// For each index, the combo item's text and visibility, whether the skin holds a language file,
// and the licence control must all agree with languageTable.
TEST(LanguageTable, MatchesTheSkinPackage) {
  ASSERT_NE(skin(), nullptr);
  ui::CPaintManagerUI window;
  std::string error;
  ASSERT_TRUE(window.loadLayout(*skin(), "InstallMainWnd.xml", nullptr, &error)) << error;
  auto* combo = dynamic_cast<ui::CComboUI*>(window.FindControl("language_combox"));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->GetCount(), kLanguageCount);

  for (int32_t index = 0; index < kLanguageCount; ++index) {
    SCOPED_TRACE(index);
    const Language& language = languageTable()[index];
    EXPECT_EQ(combo->GetItemAt(index)->GetText(), language.comboText);
    EXPECT_EQ(combo->GetItemAt(index)->IsVisible(), language.offered);
    // Only the offered languages have a file: the hidden entry is never applied.
    EXPECT_EQ(skin()->contains(languageFilePath(index)), language.offered);
    EXPECT_NE(window.FindControl(language.licenceControl), nullptr);
  }
}

// Indexes outside the table give null, an empty file path and a licence height of 1590. Index 6
// shows a listed entry's own path and its height of 1150.
TEST(LanguageTable, FallbacksOutsideTheIndexes) {
  EXPECT_EQ(findLanguage(-1), nullptr);
  EXPECT_EQ(findLanguage(kLanguageCount), nullptr);
  EXPECT_EQ(languageFilePath(11), "");
  EXPECT_EQ(languageFilePath(6), "language/language_russian.xml");
  EXPECT_EQ(licenceHeight(6), 1150);
  EXPECT_EQ(licenceHeight(11), 1590);
  EXPECT_EQ(licenceHeight(-1), 1590);
  // The product's installer gets English for an index it does not know.
  EXPECT_STREQ(languageOrEnglish(11).installerCode, "en");
  EXPECT_STREQ(languageOrEnglish(-1).nsisLanguageId, "1033");
  // Index 10 has its own codes, so the English fallback applies only outside the table.
  EXPECT_STREQ(languageOrEnglish(10).installerCode, "zhtw");
  EXPECT_STREQ(languageOrEnglish(10).nsisLanguageId, "32772");
}

// A listed identifier gives its name and language index. An unlisted one becomes "Unknown--"
// followed by the number, with index 0, so -5 gives three dashes. Rows that share a name need not
// share an index: 3084 Canada is index 5, while 4105 Canada is index 0.
TEST(CountryTable, NamesListedIdentifiersAndCarriesUnknownOnes) {
  const struct {
    int32_t languageId;
    const char* country;
    int32_t languageIndex;
  } cases[] = {
      {1033, "America", 0},   {9225, "Caribbean", 0},  {1041, "Japan", 1},
      {2052, "China", 2},     {1034, "Spain", 3},      {3082, "Spain", 3},
      {16394, "bolivia", 3},  {20490, "Puerto Rico", 3}, {3079, "Austria", 4},
      {4108, "Switzerland", 5}, {3084, "Canada", 5},   {4105, "Canada", 0},
      {1049, "Russia", 6},    {2070, "Portugal", 7},   {1025, "Arab", 8},
      {1040, "Italy", 9},     {2064, "Swiss", 9},      {3076, "HongKong", 10},
      {1043, "Unknown--1043", 0}, {0, "Unknown--0", 0}, {-5, "Unknown---5", 0},
  };
  for (const auto& c : cases) {
    const Country country = countryForLanguageId(c.languageId);
    EXPECT_EQ(country.name, c.country) << c.languageId;
    EXPECT_EQ(country.languageIndex, c.languageIndex) << c.languageId;
  }
}

// The codeset after '.' and the modifier after '@' are dropped. A locale with no territory, or
// with one that has no identifier of its own, takes the language's main identifier. C, POSIX and
// the empty text give 1033, and an unknown language gives 0. An identifier the country table
// lacks, such as 4100, keeps its number but shows as Unknown with index 0.
TEST(LocaleMapping, LinuxLocalesGiveTheWindowsIdentifier) {
  const struct {
    const char* locale;
    int32_t languageId;
    const char* country;
    int32_t languageIndex;
  } cases[] = {
      {"de_AT.UTF-8", 3079, "Austria", 4},
      {"de_DE@euro", 1031, "Germany", 4},
      {"de", 1031, "Germany", 4},              // no territory: the language's main one
      {"de_BE.UTF-8", 1031, "Germany", 4},     // a territory without its own identifier
      {"en_US.UTF-8", 1033, "America", 0},
      {"en_TT", 11273, "Trinidad", 0},
      {"es_ES.UTF-8", 3082, "Spain", 3},       // the modern sort, as a Spanish desktop has it
      {"es_PR", 20490, "Puerto Rico", 3},
      {"fr_CA.ISO-8859-1", 3084, "Canada", 5},
      {"ja_JP.eucJP", 1041, "Japan", 1},
      {"zh_CN.GB18030", 2052, "China", 2},
      {"zh", 2052, "China", 2},
      {"zh_TW.UTF-8", 1028, "Taiwan", 10},
      {"zh_HK", 3076, "HongKong", 10},
      {"zh_SG", 4100, "Unknown--4100", 0},
      {"ru_RU.KOI8-R", 1049, "Russia", 6},
      {"pt_PT", 2070, "Portugal", 7},
      {"ar_SA.UTF-8", 1025, "Arab", 8},
      {"ar_EG.UTF-8", 3073, "Unknown--3073", 0},
      {"it_IT.UTF-8", 1040, "Italy", 9},
      {"nl_NL.UTF-8", 1043, "Unknown--1043", 0},
      {"C", 1033, "America", 0},
      {"C.UTF-8", 1033, "America", 0},
      {"POSIX", 1033, "America", 0},
      {"", 1033, "America", 0},
      {"xx_YY", 0, "Unknown--0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const UiLanguageDetection detection = detectUiLanguage(c.locale);
    EXPECT_EQ(detection.languageId, c.languageId);
    EXPECT_EQ(detection.country.name, c.country);
    EXPECT_EQ(detection.country.languageIndex, c.languageIndex);
  }
}

// The rows show the precedence: LC_ALL, then LC_MESSAGES, then LANG, with an empty value counting
// as unset and "C" when none is set. A non-empty LANGUAGE overrides them with its first
// colon-separated entry, unless the chosen locale is a C one.
TEST(LocaleMapping, TheMessagesLocaleComesFromTheEnvironmentInItsOrder) {
  using Environment = std::map<std::string, std::string>;
  const struct {
    Environment environment;
    const char* locale;
  } cases[] = {
      {{}, "C"},
      {{{"LANG", "de_AT.UTF-8"}}, "de_AT.UTF-8"},
      {{{"LANG", "de_AT.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr_FR.UTF-8"},
      {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      {{{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru_RU.UTF-8"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_BR:pt:en"}}, "pt_BR"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, "en_US.UTF-8"},
      // The plain C locale ignores LANGUAGE.
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de_DE"}}, "C.UTF-8"},
  };
  for (const auto& c : cases) {
    // Returns null for an absent name, as getenv does.
    const auto lookup = [&](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(platform::messagesLocale(lookup), c.locale);
  }
}

// The choice is the wanted index when it is in range and visible, else 0 when English is visible,
// else the first visible index, else 0. For example, wanted 3 with {false, false, true, false}
// gives 2.
TEST(LanguageEntryChoice, WantedElseEnglishElseFirstVisible) {
  const std::vector<bool> shipped{true, true, true, true, true, true, true, true, true, false, true};
  const struct {
    int32_t wanted;
    std::vector<bool> visible;
    int32_t choice;
  } cases[] = {
      {4, shipped, 4},
      {9, shipped, 0},   // Italian is hidden
      {11, shipped, 0},  // no such entry
      {-1, shipped, 0},
      {3, {false, false, true, false}, 2},
      {3, {false, false, true, true}, 3},
      {1, {false, false, false}, 0},
      {0, {}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(chooseLanguageEntry(c.wanted, c.visible), c.choice) << c.wanted;
}

// Flattens each event to "code action label category", so a whole sequence compares as a list of
// strings.
struct RecordingSink : IEventSink {
  void postEvent(int code, const std::string& action, const std::string& label,
                 const std::string& category) override {
    posted.push_back(std::to_string(code) + " " + action + " " + label + " " + category);
  }
  std::vector<std::string> posted;
};

// The main window's first language steps on the real settings page: the country is
// reported, the combo entry is selected (its "itemselect" applies the language at once),
// then the language is applied once more.
class FirstLanguage : public ::testing::Test, public ui::INotifyUI {
 protected:
  void SetUp() override {
    ASSERT_NE(skin(), nullptr);
    std::string error;
    ASSERT_TRUE(window_.loadLayout(*skin(), "InstallMainWnd.xml", nullptr, &error)) << error;
    combo_ = dynamic_cast<ui::CComboUI*>(window_.FindControl("language_combox"));
    ASSERT_NE(combo_, nullptr);
    // Registering as a notifier lets the combo's selection events reach Notify while detect runs.
    window_.AddNotifier(this);
  }
  void Notify(ui::TNotifyUI& msg) override {
    // Only an "itemselect" from the language combo counts. It takes the index the combo now shows
    // and applies it, as the window's handler would.
    if (msg.sType == "itemselect" && msg.pSender == combo_) {
      languageIndex_ = combo_->GetCurSel();
      applyLanguage();
    }
  }
  // applyLanguage's event, as the licence control of the index exists.
  void applyLanguage() { events_.post(events::kLanguageSetting, findLanguage(languageIndex_)->eventLabel); }

  // The applied index is the one selectLanguageItem returns, which may differ from the detected
  // country's index, for example when that entry is hidden.
  void detect(const char* locale) {
    const UiLanguageDetection detection = detectUiLanguage(locale);
    events_.post(events::kCountry, detection.country.name);
    languageIndex_ = selectLanguageItem(*combo_, detection.country.languageIndex);
    applyLanguage();
  }

  ui::CPaintManagerUI window_;
  ui::CComboUI* combo_ = nullptr;
  int32_t languageIndex_ = 0;
  RecordingSink events_;
};

// A change away from entry 0 gives two LanguageSetting events, one from itemselect and one from
// detect. When the chosen entry is already 0, only detect's event appears.
TEST_F(FirstLanguage, EventsByLocale) {
  const struct {
    const char* locale;
    int32_t languageIndex;
    std::vector<std::string> events;
  } cases[] = {
      {"de_AT.UTF-8", 4,
       {"11530 Country Austria DownloaderInfo00", "0 LanguageSetting ChangeLanguageToGerman DownloaderInfo00",
        "0 LanguageSetting ChangeLanguageToGerman DownloaderInfo00"}},
      {"en_US.UTF-8", 0,
       {"11530 Country America DownloaderInfo00", "0 LanguageSetting ChangeLanguageToEnglish DownloaderInfo00"}},
      // The Italian entry is hidden: English, and the Italian file is never needed.
      {"it_IT.UTF-8", 0,
       {"11530 Country Italy DownloaderInfo00", "0 LanguageSetting ChangeLanguageToEnglish DownloaderInfo00"}},
      {"nl_NL.UTF-8", 0,
       {"11530 Country Unknown--1043 DownloaderInfo00",
        "0 LanguageSetting ChangeLanguageToEnglish DownloaderInfo00"}},
      {"zh_TW.UTF-8", 10,
       {"11530 Country Taiwan DownloaderInfo00",
        "0 LanguageSetting ChangeLanguageToChineseTrad DownloaderInfo00",
        "0 LanguageSetting ChangeLanguageToChineseTrad DownloaderInfo00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // The reset comes before the clear, so any event it causes is dropped and each row starts from
    // entry 0.
    ASSERT_TRUE(combo_->SelectItem(0, false, false));  // the layout's start state
    events_.posted.clear();
    detect(c.locale);
    EXPECT_EQ(languageIndex_, c.languageIndex);
    EXPECT_EQ(combo_->GetCurSel(), c.languageIndex);
    EXPECT_EQ(events_.posted, c.events);
  }
}

}  // namespace
}  // namespace qm
