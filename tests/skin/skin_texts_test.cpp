// The texts of the package: ten language files with the same keys, the English reference
// texts, the printf-style templates, and the licence agreement in every language.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SkinArchiveReader.h"

using skintest::embeddedSkin;

namespace {

// The ten language suffixes. Each one selects the entry "language\language_<name>.xml" and must
// also be the wrapper's name attribute.
const std::vector<std::string> kLanguages = {"english", "japanese", "chinese", "spanish", "german",
                                             "french", "russian", "portuguese", "arabic", "chinesetrad"};

// The 17 install-page keys in their required order; keysOf results are compared as ordered
// vectors, so a reordered file fails.
const std::vector<std::string> kInstallPageKeys = {
    "select_language_text", "install_btn", "install_setting", "license_link", "browser_btn", "space_need",
    "space_free", "install_label", "install_path_text", "install_minbtn", "install_closebtn", "finish_label",
    "start_app", "agree_improvement", "anima_text_1", "anima_text_2", "anima_text_3"};

// The 27 message-page keys in order; 17 + 27 = 44, the total the first test checks. Key names are
// used exactly as they are spelled here.
const std::vector<std::string> kMessagePageKeys = {
    "FinshDesText", "FinshQueText", "ReplaceDesText", "ReplaceQueText", "CancelDesText", "CancelQueText",
    "AppExistDesText", "AppExistQueText", "PathErrorDesText", "PathErrorQueText", "YesText", "NoText",
    "ReplaceText", "CancelText", "InstallRunTimeOutDesText", "InstallRunTimeOutQueText", "MD5FailDesText",
    "MD5FailQueText", "UrlFailDexText", "UrlFailQueText", "InternetFailDesText", "InternetFailQueText",
    "InternetTimeoutDesText", "InternetTimeoutQueText", "ConfirmText", "NoEnoughSpaceDesText", "OkButtonText"};

using Keyed = std::vector<std::pair<std::string, std::string>>;

// One loaded language file. parsed becomes true only after the whole structure has been found, and
// each page keeps file order, duplicates included.
struct LanguageFile {
  bool parsed = false;
  std::string wrapperName;
  Keyed installPage;
  Keyed messagePage;
  // Searches the install page first, then the message page, and returns the first match. An absent
  // key yields "<missing>", which never equals an empty expected text.
  std::string text(const std::string& key) const {
    for (const Keyed* page : {&installPage, &messagePage})
      for (const auto& [k, v] : *page)
        if (k == key) return v;
    return "<missing>";
  }
};

// Collects the name and text of each child element and flags any child that is not a Label.
// Missing attributes become empty strings, so one bad element does not end the scan.
Keyed labelsOf(const tinyxml2::XMLElement* container) {
  Keyed out;
  for (auto* e = container->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    EXPECT_STREQ(e->Name(), "Label");
    out.emplace_back(e->Attribute("name") ? e->Attribute("name") : "", e->Attribute("text") ? e->Attribute("text") : "");
  }
  return out;
}

// The file's shape: a vertical layout holding one (named after the language) that holds
// "install_page" and "message_page".
LanguageFile loadLanguage(const std::string& language) {
  // Every early return leaves parsed false, and callers assert on it.
  LanguageFile file;
  // The backslash path works only because lookup ignores the separator, as the archive test
  // checks.
  const auto bytes = embeddedSkin().read("language\\language_" + language + ".xml");
  if (!bytes) return file;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS) return file;
  const auto* root = doc.RootElement();
  if (root == nullptr || std::string(root->Name()) != "VerticalLayout") return file;
  const auto* wrapper = root->FirstChildElement("VerticalLayout");
  // Exactly one wrapper is allowed: any element after it rejects the file.
  if (wrapper == nullptr || wrapper->NextSiblingElement() != nullptr) return file;
  file.wrapperName = wrapper->Attribute("name") ? wrapper->Attribute("name") : "";
  // Pages are matched by their name attribute and others are ignored. A missing page leaves its
  // list empty, so the key comparison reports it.
  for (auto* page = wrapper->FirstChildElement(); page != nullptr; page = page->NextSiblingElement()) {
    const std::string name = page->Attribute("name") ? page->Attribute("name") : "";
    if (name == "install_page") file.installPage = labelsOf(page);
    if (name == "message_page") file.messagePage = labelsOf(page);
  }
  file.parsed = true;
  return file;
}

// Returns the keys in file order with duplicates kept, so the order and the count are both checked
// by vector equality.
std::vector<std::string> keysOf(const Keyed& page) {
  std::vector<std::string> keys;
  for (const auto& kv : page) keys.push_back(kv.first);
  return keys;
}

// Every conversion in a text; the only ones the window's formatter accepts are one
// floating-point conversion and "%%".
std::vector<std::string> conversions(const std::string& text) {
  // Matches optional flags, width and precision, then a letter or "%". "%.1fGB" yields "%.1f", and
  // "%0.f%%" yields "%0.f" then "%%", because matches never overlap. The regex is static so it is
  // compiled once.
  static const std::regex conversion(R"(%[-+ #0]*[0-9]*(\.[0-9]*)?[a-zA-Z%])");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// Counts non-overlapping occurrences, because the search resumes after each match; "%%%%" contains
// "%%" twice.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

TEST(SkinLanguages, EveryFileHasTheSame44KeysInTheSameContainers) {
  for (const auto& language : kLanguages) {
    const auto file = loadLanguage(language);
    // ASSERT stops at the first file that fails to load, since every later check on it would only
    // repeat failures.
    ASSERT_TRUE(file.parsed) << language;
    EXPECT_EQ(file.wrapperName, language);
    EXPECT_EQ(keysOf(file.installPage), kInstallPageKeys) << language;
    EXPECT_EQ(keysOf(file.messagePage), kMessagePageKeys) << language;
    EXPECT_EQ(file.installPage.size() + file.messagePage.size(), 44u);
  }
}

TEST(SkinLanguages, EnglishTextsAreTheReferenceTexts) {
  // Expected English texts by key. std::map sorts its keys, so the order here is irrelevant; order
  // is checked by the first test.
  const std::map<std::string, std::string> reference = {
      {"select_language_text", "Select Language : "},
      {"install_btn", "Install"},
      {"install_setting", "Install Setting"},
      {"license_link",
       "{f 1}{c #000000}I've read and agreed{/c}{/f} {f 1}{a}{u}{c #0ab3cb}Quillmarsh License Agreement{/c}{/u}{/a}{/f}"},
      {"browser_btn", "Browse"},
      {"space_need", "Space required : 2.3M"},
      {"space_free", "Space available : %.1fGB"},
      {"install_label",
       "{f 4}{c #000000}Installing, please wait...{/c} {/f}{f 0}{c #0ab3cb}%0.f%%{/c}{/f}{f 4}{c #000000} completed.{/c}{/f}"},
      {"install_path_text", "Installation Path:"},
      {"install_minbtn", "Hide"},
      {"install_closebtn", "Close"},
      {"finish_label", "Kestrelio has been installed successfully on your computer!"},
      {"start_app", "Start"},
      {"agree_improvement", "{f 1}Agreed to participate in the customer experience improvement plan!{/f}"},
      {"anima_text_1", "Transfer your music, photos, videos, contacts, and so on as you want"},
      {"anima_text_2", "Safely and easily backup or restore your iPhone/iPad/iPod"},
      {"anima_text_3", "Rescue your device from abnormal issues"},
      {"FinshDesText", ""},
      {"FinshQueText", ""},
      {"ReplaceDesText", "{f 1}You have already installed Kestrelio on your computer.{/c}{/f}"},
      {"ReplaceQueText", "Do you want to replace it?"},
      {"CancelDesText", "{f 1}Are you sure to cancel installation?{/c}{/f}"},
      {"AppExistDesText",
       "{f 1}Kestrelio is running now. If you want to re-install it\xEF\xBC\x8C please close it firstly!{/c}{/f}"},
      {"PathErrorDesText", "{f 1}The installation path you have selected is invalid. Please choose again!{/c}{/f}"},
      {"YesText", "Yes"},
      {"NoText", "No"},
      {"ReplaceText", "Replace"},
      {"CancelText", "Cancel"},
      {"InstallRunTimeOutDesText",
       "{f 1}It takes more time than expected to install it. As the installation file may be corrupt or missing, "
       "please install it  again!{/c}{/f}"},
      {"MD5FailDesText", "{f 1}Failed to verify MD5, please install it again{/c}{/f}"},
      {"UrlFailDexText", "{f 1}Failed to connect to the server, please install it again{/c}{/f}"},
      {"InternetFailDesText",
       "{f 1}Your network is disconnected. Please check to see if the network is connected properly. {/c}{/f}"},
      {"InternetTimeoutDesText",
       "{f 1}Your download has been interrupted. Please check to see if the network is connected properly. {/c}{/f}"},
      {"ConfirmText", "Confirm"},
      {"NoEnoughSpaceDesText", "{f 1}Insufficient disk space! Please change the storage path.{/c}{/f}"},
      {"OkButtonText", "OK"},
      {"CancelQueText", ""},
      {"AppExistQueText", ""},
      {"PathErrorQueText", ""},
      {"InstallRunTimeOutQueText", ""},
      {"MD5FailQueText", ""},
      {"UrlFailQueText", ""},
      {"InternetFailQueText", ""},
      {"InternetTimeoutQueText", ""},
  };
  // Guards the table itself: a duplicated key literal would collapse into one map entry and drop
  // the size below 44.
  ASSERT_EQ(reference.size(), 44u);
  const auto english = loadLanguage("english");
  ASSERT_TRUE(english.parsed);
  // text() returns "<missing>" for an absent key, so a missing key fails even where the expected
  // text is empty.
  for (const auto& [key, text] : reference) EXPECT_EQ(english.text(key), text) << key;
}

TEST(SkinLanguages, SpaceTextsFollowEachLanguagesRule) {
  // An empty value means the text must be empty, "*" means it must be translated, and any other
  // value must match exactly.
  struct Rule {
    std::string language;
    std::string spaceNeed;  // "*" = a translation of its own
    std::string spaceFree;
  };
  const std::string needEn = "Space required : 2.3M", freeEn = "Space available : %.1fGB";
  // English is not listed because the previous test covers it. Portuguese, for instance,
  // translates space_need but keeps the English space_free.
  for (const auto& rule : {Rule{"chinese", "", ""}, Rule{"chinesetrad", "", ""}, Rule{"german", "", ""},
                           Rule{"arabic", needEn, freeEn}, Rule{"portuguese", "*", freeEn},
                           Rule{"japanese", "*", "*"}, Rule{"spanish", "*", "*"}, Rule{"french", "*", "*"},
                           Rule{"russian", "*", "*"}}) {
    const auto file = loadLanguage(rule.language);
    ASSERT_TRUE(file.parsed) << rule.language;
    const std::string need = file.text("space_need"), free = file.text("space_free");
    if (rule.spaceNeed == "*") {
      EXPECT_FALSE(need.empty()) << rule.language;
      EXPECT_NE(need, needEn) << rule.language;
    } else {
      EXPECT_EQ(need, rule.spaceNeed) << rule.language;
    }
    if (rule.spaceFree == "*") {
      EXPECT_NE(free, freeEn) << rule.language;
      // A translated free-space text must still carry exactly one "%.1f", the single
      // floating-point conversion the formatter takes.
      EXPECT_EQ(conversions(free), std::vector<std::string>{"%.1f"}) << rule.language;
    } else {
      EXPECT_EQ(free, rule.spaceFree) << rule.language;
    }
  }
}

TEST(SkinLanguages, TemplatesCarryExactlyTheirOwnConversions) {
  for (const auto& language : kLanguages) {
    const auto file = loadLanguage(language);
    ASSERT_TRUE(file.parsed) << language;
    for (const Keyed* page : {&file.installPage, &file.messagePage})
      for (const auto& [key, text] : *page) {
        const auto found = conversions(text);
        // install_label must carry "%0.f" and then "%%", in that order. space_free needs "%.1f"
        // only when it is non-empty, since three languages leave it empty. Every other text must
        // carry no conversion at all.
        if (key == "install_label")
          EXPECT_EQ(found, (std::vector<std::string>{"%0.f", "%%"})) << language;
        else if (key == "space_free" && !text.empty())
          EXPECT_EQ(found, std::vector<std::string>{"%.1f"}) << language;
        else
          EXPECT_TRUE(found.empty()) << language << " " << key << ": " << text;
      }
  }
}

TEST(SkinLanguages, TranslationsAreTranslatedAndKeepTheMarkup) {
  const auto english = loadLanguage("english");
  ASSERT_TRUE(english.parsed);
  for (const auto& language : kLanguages) {
    if (language == "english") continue;
    const auto file = loadLanguage(language);
    ASSERT_TRUE(file.parsed) << language;
    for (const Keyed* page : {&english.installPage, &english.messagePage})
      for (const auto& [key, englishText] : *page) {
        // text() gives "<missing>" for a key absent in this translation, so the emptiness and tag
        // checks below report that key.
        const std::string text = file.text(key);
        if (key == "space_need" || key == "space_free") continue;  // their own rule
        // Empty in English means empty everywhere; every other text is present.
        EXPECT_EQ(text.empty(), englishText.empty()) << language << " " << key;
        // The markup frame survives translation: same tags, same number of each.
        for (const char* tag : {"{f 0}", "{f 1}", "{f 4}", "{/f}", "{c #000000}", "{c #0ab3cb}", "{/c}", "{a}", "{/a}",
                                "{u}", "{/u}"})
          EXPECT_EQ(count(text, tag), count(englishText, tag)) << language << " " << key << " " << tag;
      }
    // Sentences are translated, not copied.
    for (const char* key : {"install_btn", "finish_label", "CancelDesText", "anima_text_1", "anima_text_3",
                            "install_path_text", "NoEnoughSpaceDesText"})
      EXPECT_NE(file.text(key), english.text(key)) << language << " " << key;
  }
}

TEST(SkinLicence, ElevenHiddenReadOnlyTextsInTheToolkitMarkup) {
  const auto bytes = embeddedSkin().read("License.xml");
  ASSERT_TRUE(bytes.has_value());
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(bytes->data(), bytes->size()), tinyxml2::XML_SUCCESS);
  std::map<std::string, std::string> texts;
  // Every child of the root must be a read-only RichEdit. visible defaults to true when the
  // attribute is absent, so an element without it also fails.
  for (auto* e = doc.RootElement()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    EXPECT_STREQ(e->Name(), "RichEdit");
    EXPECT_TRUE(e->BoolAttribute("readonly")) << e->Attribute("name");
    EXPECT_FALSE(e->BoolAttribute("visible", true)) << e->Attribute("name");
    // Texts are keyed by name, so a duplicate name overwrites the earlier entry and the size check
    // below then finds fewer than eleven.
    texts[e->Attribute("name")] = e->Attribute("text") ? e->Attribute("text") : "";
  }
  const std::vector<std::string> names = {"license_english", "license_japanese",   "license_russian",
                                          "license_spanish", "license_french",     "license_german",
                                          "license_chinese", "license_portuguese", "license_chinesetrad",
                                          "license_italiano", "license_arabic"};
  // The size check plus the per-name presence check below mean exactly these eleven names and no
  // others.
  ASSERT_EQ(texts.size(), names.size());
  std::set<std::string> distinct;
  for (const auto& name : names) {
    ASSERT_EQ(texts.count(name), 1u) << name;
    const std::string& t = texts[name];
    // rfind from position 0 tests a prefix: the text must start with "{f 10}", and the next line
    // requires that to be its only occurrence.
    EXPECT_EQ(t.rfind("{f 10}", 0), 0u) << name << " starts with its title";
    EXPECT_EQ(count(t, "{f 10}"), 1u) << name;
    EXPECT_GE(count(t, "{f 11}"), 8u) << name << ": one heading per section";
    // Paragraph openers pair with closers, and every "{f " opener has a matching "{/f}".
    EXPECT_EQ(count(t, "{p}{f 12}"), count(t, "{/f}{/p}")) << name;
    EXPECT_EQ(count(t, "{f "), count(t, "{/f}")) << name;
    EXPECT_GE(count(t, "{n}{/n}"), 10u) << name;
    EXPECT_NE(t.find("Quillmarsh"), std::string::npos) << name;
    // Any "%" character anywhere in a licence text fails this check.
    EXPECT_EQ(t.find('%'), std::string::npos) << name;
    EXPECT_GT(t.size(), 1500u) << name;
    distinct.insert(t);
  }
  // The set collapses identical texts, so eleven distinct entries mean no language reuses
  // another's licence text.
  EXPECT_EQ(distinct.size(), names.size()) << "each language has its own text";
}
