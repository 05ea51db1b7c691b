// The wizard's languages: everything that depends on the language index (0..10), the
// country table that maps a Windows language identifier to a country name and an index,
// the mapping from the user's locale to that identifier, and the choice of the combo
// entry. The window, the install worker and the installer launch all read the table here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

namespace ui {
class CComboUI;
}

// One language of the wizard, at its index (also its position in "language_combox").
struct Language {
  const char* comboText;       // the combo entry's text, with its leading blank
  bool offered;                // the combo entry is visible
  const char* file;            // in the skin package's folder "language/"
  const char* licenceControl;  // hidden rich-edit of the licence page holding the text
  int licenceHeight;           // fixed height of "license_text_layout"
  const char* eventLabel;      // label of the "LanguageSetting" event
  const char* productPageControl;  // configure label holding the product's web page
  const char* installerCode;   // /LANG= of the product's installer
  const char* nsisLanguageId;  // the NSIS installer's language value
  const char* localeCode;      // language value of the products that keep a locale name
};

inline constexpr int32_t kLanguageCount = 11;
inline constexpr int32_t kEnglish = 0;

// The folder of the language files inside the skin package.
inline constexpr const char* kLanguageFolder = "language/";
// The licence panel's own height in the layout, for an index outside the table.
inline constexpr int kLayoutLicenceHeight = 1590;

const std::array<Language, kLanguageCount>& languageTable();

// The language at an index; null outside 0..10.
const Language* findLanguage(int32_t languageIndex);

// The language at an index, English outside 0..10 (what the product's installer and its
// language records fall back to).
const Language& languageOrEnglish(int32_t languageIndex);

// "language/" + the file of the index; empty outside 0..10.
std::string languageFilePath(int32_t languageIndex);

// The licence panel's scroll extent for an index (the layout's own height outside 0..10).
int licenceHeight(int32_t languageIndex);

// The country table's answer for a Windows language identifier.
struct Country {
  std::string name;       // label of the "Country" event
  int32_t languageIndex;  // the language the wizard starts in
};

// Listed identifiers give their country and language; any other gives
// "Unknown--<identifier>" and English.
Country countryForLanguageId(int32_t languageId);

// The Windows language identifier of a locale such as "de_AT.UTF-8" or "pt_BR@euro"
// (codeset and modifier ignored). A language without its territory, or with one the
// identifiers do not distinguish, gets the language's main identifier; a language
// without any identifier gets 0. "C" and "POSIX" are American English, as their
// messages are.
int32_t windowsLanguageId(std::string_view locale);

// detectUiLanguage's decision: the country reported and the language wanted, from the
// user's messages locale.
struct UiLanguageDetection {
  int32_t languageId;
  Country country;
};
UiLanguageDetection detectUiLanguage(std::string_view locale);

// selectLanguageItem's rule: the wanted entry if it is visible, else entry 0 if that is
// visible, else the first visible entry, else 0.
int32_t chooseLanguageEntry(int32_t wanted, const std::vector<bool>& entryVisible);

// selectLanguageItem: chooses the entry for the wanted index among the combo's visible
// entries and selects it without taking the focus; returns the choice, which becomes
// languageIndex. Selecting another entry than the current one makes the combo notify
// "itemselect".
int32_t selectLanguageItem(ui::CComboUI& combo, int32_t wanted);

}  // namespace qm
