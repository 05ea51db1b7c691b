// The layout documents: every one parses, includes resolve, every image they name is in the
// package, the windows have their sizes and fonts, the code's control names exist with the
// right kinds, and the built-in product record is complete and filled in.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "SkinArchiveReader.h"
#include "support/Files.h"

using skintest::embeddedSkin;

namespace {

// Controls of a window, its includes expanded: name -> element kind.
struct ControlIndex {
  // byName maps each control name to its element.
  std::map<std::string, const tinyxml2::XMLElement*> byName;
  // kind maps each control name to its element tag, such as "Button" or "TabLayout".
  std::map<std::string, std::string> kind;
  // includes lists each Include source in the order met; nested includes appear right after the
  // file that includes them.
  std::vector<std::string> includes;
  // Elements in byName point into these documents, so the index must outlive every pointer taken
  // from it.
  std::vector<std::unique_ptr<tinyxml2::XMLDocument>> documents;  // keeps elements alive
};

// A missing entry gives null. A parse error records a failure but the root, possibly null, is
// still returned, so callers decide whether to stop.
const tinyxml2::XMLElement* parse(ControlIndex& index, const std::string& file) {
  const auto bytes = embeddedSkin().read(file);
  EXPECT_TRUE(bytes.has_value()) << file;
  if (!bytes) return nullptr;
  auto doc = std::make_unique<tinyxml2::XMLDocument>();
  EXPECT_EQ(doc->Parse(bytes->data(), bytes->size()), tinyxml2::XML_SUCCESS) << file;
  const tinyxml2::XMLElement* root = doc->RootElement();
  // Moving the unique_ptr leaves the document itself in place, so root stays valid for as long as
  // index lives.
  index.documents.push_back(std::move(doc));
  return root;
}

void collect(ControlIndex& index, const tinyxml2::XMLElement* element, int depth) {
  // depth counts include nesting only: child elements recurse at the same depth. A file that
  // includes itself therefore reaches 10 and fails. A failed ASSERT here returns only from this
  // call.
  ASSERT_LT(depth, 10) << "include cycle";
  for (; element != nullptr; element = element->NextSiblingElement()) {
    const std::string kind = element->Name();
    // An Include is replaced by the contents of its source and is never indexed itself. An empty
    // source is still recorded and then fails in parse.
    if (kind == "Include") {
      const std::string source = element->Attribute("source") ? element->Attribute("source") : "";
      index.includes.push_back(source);
      if (const auto* root = parse(index, source)) collect(index, root, depth + 1);
      continue;
    }
    // Font, Image and Default elements carry name attributes that are not control names (for Font,
    // the face), so they stay out of the index and its duplicate check.
    if (const char* name = element->Attribute("name"); name != nullptr && kind != "Font" && kind != "Image" &&
                                                       kind != "Default") {
      EXPECT_EQ(index.byName.count(name), 0u) << "duplicate control name " << name;
      // A duplicate is reported but still overwrites, so the later element wins.
      index.byName[name] = element;
      index.kind[name] = kind;
    }
    collect(index, element->FirstChildElement(), depth);
  }
}

ControlIndex controlsOf(const std::string& window) {
  ControlIndex index;
  if (const auto* root = parse(index, window)) collect(index, root, 0);
  return index;
}

struct FontSpec {
  const char* face;
  int size;
  bool bold, italic, underline;
};

// Only direct Font children of window count, compared by position in document order. Each bold,
// italic or underline flag counts as set only when the attribute is exactly "true".
void expectFonts(const tinyxml2::XMLElement* window, const std::vector<FontSpec>& fonts) {
  std::vector<const tinyxml2::XMLElement*> found;
  for (auto* f = window->FirstChildElement("Font"); f != nullptr; f = f->NextSiblingElement("Font")) found.push_back(f);
  ASSERT_EQ(found.size(), fonts.size());
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    SCOPED_TRACE("font " + std::to_string(i));
    EXPECT_STREQ(found[i]->Attribute("name"), fonts[i].face);
    EXPECT_EQ(found[i]->IntAttribute("size"), fonts[i].size);
    EXPECT_EQ(std::string(found[i]->Attribute("bold") ? found[i]->Attribute("bold") : "") == "true", fonts[i].bold);
    EXPECT_EQ(std::string(found[i]->Attribute("italic") ? found[i]->Attribute("italic") : "") == "true",
              fonts[i].italic);
    EXPECT_EQ(std::string(found[i]->Attribute("underline") ? found[i]->Attribute("underline") : "") == "true",
              fonts[i].underline);
  }
}

// A null element and a missing attribute both give "", so checks cannot tell an absent attribute
// from an empty one.
std::string attr(const tinyxml2::XMLElement* e, const char* name) {
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? v : "";
}

// File names inside an image descriptor: a bare name, or file='...'.
std::vector<std::string> imageFiles(const std::string& value) {
  // A value without '=' is one bare file name, so "skin\a.png" gives {"skin\a.png"}. Otherwise
  // each file='...' part is picked out, so "file='a.png' corner='2,2,2,2'" gives {"a.png"}. A
  // value with '=' but no file= part gives nothing.
  if (value.empty()) return {};
  if (value.find('=') == std::string::npos) return {value};
  std::vector<std::string> files;
  static const std::regex file(R"(file='([^']*)')");
  for (auto it = std::sregex_iterator(value.begin(), value.end(), file); it != std::sregex_iterator(); ++it)
    files.push_back((*it)[1]);
  return files;
}

// Visits e, its siblings and all their descendants in pre-order, passing the element tag,
// attribute name and attribute value.
void visitAttributes(const tinyxml2::XMLElement* e,
                     const std::function<void(const char*, const char*, const char*)>& visit) {
  for (; e != nullptr; e = e->NextSiblingElement()) {
    for (auto* a = e->FirstAttribute(); a != nullptr; a = a->Next()) visit(e->Name(), a->Name(), a->Value());
    visitAttributes(e->FirstChildElement(), visit);
  }
}

// Digests the whole file and returns it as lower-case hex, two digits per byte (32 characters for
// MD5), matching the regex the configure test applies.
std::string fileMd5(const std::string& path) {
  const std::string data = qm::testing::readFile(path);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  char buf[3];
  for (unsigned int i = 0; i < length; ++i) {
    // buf holds two hex digits plus the terminator.
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    hex += buf;
  }
  return hex;
}

}  // namespace

TEST(SkinLayouts, EveryXmlEntryParses) {
  int documents = 0;
  // Entries are walked under their stored names, and the ".xml" test is case-sensitive, so a name
  // ending ".XML" would not be counted.
  for (const auto& entry : embeddedSkin().entries()) {
    if (entry.name.size() < 4 || entry.name.compare(entry.name.size() - 4, 4, ".xml") != 0) continue;
    const auto bytes = embeddedSkin().read(entry.name);
    ASSERT_TRUE(bytes.has_value()) << entry.name;
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.Parse(bytes->data(), bytes->size()), tinyxml2::XML_SUCCESS) << entry.name << ": " << doc.ErrorStr();
    ++documents;
  }
  EXPECT_EQ(documents, 21);  // eleven layouts and ten language files
}

TEST(SkinLayouts, EveryImageALayoutNamesIsInThePackage) {
  const std::vector<std::string> imageAttributes = {"bkimage", "normalimage", "hotimage", "pushedimage",
                                                    "focusedimage", "disabledimage", "selectedimage",
                                                    "foreimage"};
  int checked = 0;
  // Only each file's own elements are visited here; included files are covered by being listed
  // themselves.
  for (const char* file : {"InstallMainWnd.xml", "InstallSetting.xml", "InstallCustom.xml", "InstallFinished.xml",
                           "InstallRunning.xml", "MessageBox.xml", "MessageBox_down.xml", "transWnd.xml",
                           "scrollbar.xml"}) {
    ControlIndex index;
    const auto* root = parse(index, file);
    visitAttributes(root, [&](const char* element, const char* name, const char* value) {
      // A class default is an attribute list whose image descriptors are its file='...' parts.
      const bool defaults = std::string(element) == "Default" && std::string(name) == "value";
      if (!defaults && std::find(imageAttributes.begin(), imageAttributes.end(), name) == imageAttributes.end())
        return;
      // Prefixing "x=" forces the file='...' branch of imageFiles, so a Default value without file
      // parts yields nothing rather than being taken whole as a file name.
      for (const auto& image : defaults ? imageFiles(std::string("x=") + value) : imageFiles(value)) {
        // contains normalises, so "skin\anima\1.png" and "skin/anima/1.png" find the same entry.
        EXPECT_TRUE(embeddedSkin().contains(image)) << file << " names missing image " << image;
        ++checked;
      }
    });
  }
  // Requiring more than 60 names stops a walk that matched nothing from passing silently.
  EXPECT_GT(checked, 60);
}

TEST(SkinLayouts, MainWindowGeometryAndSeventeenFonts) {
  ControlIndex index;
  const auto* window = parse(index, "InstallMainWnd.xml");
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->Name(), "Window");
  EXPECT_EQ(attr(window, "size"), "650,560");
  EXPECT_EQ(attr(window, "sizebox"), "4,4,6,6");
  EXPECT_EQ(attr(window, "caption"), "0,0,0,310");
  EXPECT_EQ(attr(window, "roundcorner"), "2,2");
  EXPECT_EQ(attr(window, "showshadow"), "false");
  EXPECT_EQ(attr(window, "linkfontcolor"), "#ff28bf74");
  EXPECT_EQ(attr(window, "linkhoverfontcolor"), "#ffe18407");
  expectFonts(window, {{"Tahoma", 14, false, false, false},
                       {"Tahoma", 13, false, false, false},
                       {"Tahoma", 18, true, false, false},
                       {"Tahoma", 12, false, false, false},
                       {"Tahoma", 13, false, false, false},
                       {"Tahoma", 13, false, true, false},
                       {"Times New Roman", 14, false, false, false},
                       {"Tahoma", 14, false, false, false},
                       {"Tahoma", 10, false, false, false},
                       {"Times New Roman", 10, false, false, false},
                       {"Tahoma", 18, false, false, false},
                       {"Tahoma", 14, false, false, false},
                       {"Tahoma", 12, false, false, false},
                       {"Tahoma", 13, false, false, false},
                       {"Tahoma", 12, false, false, false},
                       {"Tahoma", 12, false, true, false},
                       {"Tahoma", 13, false, false, true}});
}

TEST(SkinLayouts, MainWindowHasEveryControlTheCodeLooksUp) {
  // controlsOf expands includes, so controls defined in the included page files count as part of
  // the main window.
  const auto index = controlsOf("InstallMainWnd.xml");
  const std::map<std::string, std::string> expected = {
      {"minbtn", "Button"}, {"closebtn", "Button"}, {"main_tablayout", "TabLayout"},
      {"backgroudlayout", "VerticalLayout"}, {"page_layout", "TabLayout"}, {"install_btn", "Button"},
      {"license_checkbox", "CheckBox"}, {"license_link", "Text"}, {"install_setting", "Button"},
      {"set_layout", "TabLayout"}, {"license_text", "Text"}, {"license_text_layout", "HorizontalLayout"},
      {"select_language_text", "Label"}, {"language_combox", "Combo"}, {"install_path_text", "Label"},
      {"install_file_path_edit", "Edit"}, {"browser_btn", "Button"}, {"space_need", "Label"},
      {"space_free", "Label"}, {"agree_improvement_checkbox", "CheckBox"}, {"agree_improvement", "Text"},
      {"image_play", "VerticalLayout"}, {"image_play_option1", "Option"}, {"image_play_option2", "Option"},
      {"image_play_option3", "Option"}, {"install_progress", "Progress"}, {"install_label", "Label"},
      {"install_minbtn", "Button"}, {"start_app", "Button"}, {"finish_label", "Label"},
      {"anima_text_1", "Label"}, {"anima_text_2", "Label"}, {"anima_text_3", "Label"},
      {"Product_config", "VerticalLayout"}, {"Downloader_id", "Label"}, {"Site_id", "Label"},
      {"Language_id", "Label"}, {"ProductSize", "Label"}};
  for (const auto& [name, kind] : expected) {
    // ASSERT stops at the first missing name, before at() would throw.
    ASSERT_EQ(index.kind.count(name), 1u) << name;
    EXPECT_EQ(index.kind.at(name), kind) << name;
  }
  for (const char* licence : {"license_english", "license_japanese", "license_russian", "license_spanish",
                              "license_french", "license_german", "license_chinese", "license_portuguese",
                              "license_chinesetrad", "license_italiano", "license_arabic"})
    EXPECT_EQ(index.kind.count(licence) ? index.kind.at(licence) : "", "RichEdit") << licence;
  // The progress page offers no close button of its own, and there is no fourth slide dot.
  EXPECT_EQ(index.kind.count("install_closebtn"), 0u);
  EXPECT_EQ(index.kind.count("image_play_option4"), 0u);
  // The order is the depth-first order in which collect meets the Include elements.
  EXPECT_EQ(index.includes,
            (std::vector<std::string>{"scrollbar.xml", "InstallSetting.xml", "InstallCustom.xml", "InstallFinished.xml",
                                      "InstallRunning.xml", "License.xml", "configure/configure.xml"}));
}

TEST(SkinLayouts, StartStateOfThePages) {
  const auto index = controlsOf("InstallMainWnd.xml");
  ASSERT_EQ(index.byName.count("set_layout"), 1u);
  // Values are compared as strings, so "1" and "01" would differ.
  EXPECT_EQ(attr(index.byName.at("set_layout"), "selectedid"), "1");  // settings panel first
  EXPECT_EQ(attr(index.byName.at("set_layout"), "height"), "200");
  // Only set_layout is guarded; at() on any other missing name throws, and gtest reports that as a
  // failure of the test.
  EXPECT_EQ(attr(index.byName.at("backgroudlayout"), "height"), "360");
  EXPECT_EQ(attr(index.byName.at("license_text_layout"), "height"), "1590");
  EXPECT_EQ(attr(index.byName.at("license_checkbox"), "selected"), "true");
  EXPECT_EQ(attr(index.byName.at("agree_improvement_checkbox"), "selected"), "true");
  EXPECT_EQ(attr(index.byName.at("image_play"), "width"), "648");
  EXPECT_EQ(attr(index.byName.at("image_play"), "bkimage"), "skin\\anima\\1.png");
  const auto* progress = index.byName.at("install_progress");
  EXPECT_EQ(attr(progress, "min"), "0");
  EXPECT_EQ(attr(progress, "max"), "100");
  EXPECT_EQ(attr(progress, "value"), "0");
  EXPECT_EQ(attr(progress, "hor"), "true");
  for (const char* dot : {"image_play_option1", "image_play_option2", "image_play_option3"}) {
    EXPECT_EQ(attr(index.byName.at(dot), "group"), "image_play_option") << dot;
    EXPECT_EQ(attr(index.byName.at(dot), "width"), "6") << dot;
  }
  // The finish text and the space figures sit in rows the layout keeps hidden.
  for (const char* hiddenRowChild : {"finish_label", "space_need", "space_free"}) {
    // Each of these controls' direct parent is taken as its row, and that row must carry
    // visible="false".
    const auto* row = index.byName.at(hiddenRowChild)->Parent()->ToElement();
    EXPECT_EQ(attr(row, "visible"), "false") << hiddenRowChild;
  }
}

TEST(SkinLayouts, LanguageComboOffersTenLanguagesInTableOrder) {
  const auto index = controlsOf("InstallMainWnd.xml");
  ASSERT_EQ(index.byName.count("language_combox"), 1u);
  const auto* combo = index.byName.at("language_combox");
  EXPECT_EQ(attr(combo, "width"), "300");
  EXPECT_EQ(attr(combo, "height"), "28");
  EXPECT_EQ(attr(combo, "dropboxsize"), "300,250");
  const std::vector<std::string> texts = {" English",  " \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                          " \xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87",
                                          " Espa\xC3\xB1ol", " Deutsch", " Fran\xC3\xA7\x61is",
                                          " \xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",
                                          " Portugu\xC3\xAAs", " \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",
                                          " Italiano", " \xE7\xB9\x81\xE9\xAB\x94\xE4\xB8\xAD\xE6\x96\x87"};
  std::vector<const tinyxml2::XMLElement*> entries;
  for (auto* e = combo->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) entries.push_back(e);
  // Eleven texts are listed, so the combo must have exactly eleven child entries, in this order.
  ASSERT_EQ(entries.size(), texts.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_STREQ(entries[i]->Name(), "ListLabelElement");
    EXPECT_EQ(attr(entries[i], "text"), texts[i]);
    EXPECT_EQ(attr(entries[i], "height"), "28");
    EXPECT_EQ(attr(entries[i], "visible") == "false", i == 9);  // only Italian is hidden
    EXPECT_EQ(attr(entries[i], "selected") == "true", i == 0);  // English at start
  }
}

TEST(SkinLayouts, MessageBoxesAndSplash) {
  {
    ControlIndex index;
    // parse reads the root's own attributes; controlsOf re-reads the file with includes expanded,
    // in a separate index.
    const auto* box = parse(index, "MessageBox.xml");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(attr(box, "size"), "500,190");
    EXPECT_EQ(attr(box, "caption"), "0,0,0,60");
    expectFonts(box, {{"Tahoma", 12, false, false, false}, {"Tahoma", 14, false, false, false}});
    const auto controls = controlsOf("MessageBox.xml");
    for (const char* name : {"closebtn", "minbtn", "btn_yes", "btn_no", "msg_describe", "msg_question", "iconimage"})
      EXPECT_EQ(controls.byName.count(name), 1u) << name;
    EXPECT_EQ(attr(controls.byName.at("minbtn"), "visible"), "false");
    EXPECT_EQ(attr(controls.byName.at("msg_question"), "visible"), "false");
    EXPECT_EQ(attr(controls.byName.at("msg_describe"), "showhtml"), "true");
  }
  {
    ControlIndex index;
    const auto* box = parse(index, "MessageBox_down.xml");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(attr(box, "size"), "452,190");
    EXPECT_EQ(attr(box, "roundcorner"), "2,2");
    const auto controls = controlsOf("MessageBox_down.xml");
    EXPECT_EQ(attr(controls.byName.at("btn_yes"), "text"), "OK");
    EXPECT_EQ(attr(controls.byName.at("btn_no"), "visible"), "false");
  }
  {
    ControlIndex index;
    const auto* splash = parse(index, "transWnd.xml");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(attr(splash, "size"), "320,320");
    EXPECT_EQ(attr(splash, "caption"), "0,0,0,320");
    EXPECT_EQ(attr(splash, "bktrans"), "true");
    // "" accepts either an absent sizebox or an empty one.
    EXPECT_EQ(attr(splash, "sizebox"), "");
    expectFonts(splash, {{"Tahoma", 16, false, false, false}});
    const auto controls = controlsOf("transWnd.xml");
    // The splash starts on the first light frame and the first logo frame.
    EXPECT_EQ(attr(controls.byName.at("outImage"), "bkimage"), "skin/light_gif/1.png");
    EXPECT_EQ(attr(controls.byName.at("foreImage"), "bkimage"), "skin/gif/1.png");
    EXPECT_EQ(attr(controls.byName.at("version"), "text"), "");
    // The version label must be a direct child of the foreImage control.
    EXPECT_EQ(controls.byName.at("version")->Parent()->ToElement(), controls.byName.at("foreImage"));
  }
}

TEST(SkinConfigure, RecordHasEveryKeyInOrderAndIsFilledIn) {
  ControlIndex index;
  const auto* root = parse(index, "configure/configure.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Name(), "VerticalLayout");
  EXPECT_EQ(attr(root, "name"), "Product_config");
  EXPECT_EQ(attr(root, "visible"), "false");
  const std::vector<std::string> keys = {
      "Downloader_id", "Software_id", "Site_id", "Language_id", "Software_name", "Software_version",
      "Process_name", "Install_url", "Download_url", "Extra_download_url", "Banner_url", "Licensefile_url",
      "Md5", "Filesize", "ProductSize", "Cnet_download_url", "Md5_extra", "product_url_english",
      "product_url_japanese", "product_url_german", "product_url_russian", "product_url_french",
      "product_url_spanish", "product_url_portuguese", "product_url_arabic"};
  std::vector<std::string> found;
  std::map<std::string, std::string> value;
  // Every direct child must be a Label. Names are kept in order for the key-order check, and texts
  // are stored as values; a repeated name would overwrite its earlier value.
  for (auto* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    EXPECT_STREQ(e->Name(), "Label");
    found.push_back(attr(e, "name"));
    value[attr(e, "name")] = attr(e, "text");
    // Any '@' left in a text counts as an unfilled placeholder.
    EXPECT_EQ(attr(e, "text").find('@'), std::string::npos) << "unfilled " << attr(e, "name");
  }
  EXPECT_EQ(found, keys);
  // A key missing from the record reads as "" through value[key], so it fails here only when its
  // expected value is non-empty. Key order is checked above.
  for (auto [key, shipped] : {std::pair{"Downloader_id", "32"}, {"Software_id", "301"}, {"Site_id", "101"},
                              {"Language_id", "1033"}, {"Software_name", "Quillmarsh Kestrelio"},
                              {"Software_version", "5.0.0.0"}, {"Process_name", "RedUdireRirev.exe"},
                              {"Install_url", ""}, {"Banner_url", ""}, {"Licensefile_url", ""},
                              {"ProductSize", "20.1M"}, {"Cnet_download_url", ""}, {"Md5_extra", ""}})
    EXPECT_EQ(value[key], shipped) << key;

  const std::string path = "/downloads/extra/kestrelio_setup.exe";
  // Each download URL must end with the shared path and have something in front of it.
  for (const char* key : {"Download_url", "Extra_download_url"})
    EXPECT_TRUE(value[key].size() > path.size() && value[key].compare(value[key].size() - path.size(), path.size(), path) == 0)
        << key << " = " << value[key];
  // The two URLs share a path, so they must differ in what comes before it.
  EXPECT_NE(value["Download_url"], value["Extra_download_url"]);
  // Md5 may be empty or exactly 32 lower-case hex digits; Filesize must be at least one digit.
  EXPECT_TRUE(std::regex_match(value["Md5"], std::regex("([0-9a-f]{32})?"))) << value["Md5"];
  EXPECT_TRUE(std::regex_match(value["Filesize"], std::regex("[0-9]+"))) << value["Filesize"];

  // QM_SKIN_PROFILE and QM_SKIN_DEMO_PORT are compile-time strings. The demo profile spells the
  // local host two ways so the two URLs still differ.
  if (std::string(QM_SKIN_PROFILE) == "demo") {
    const std::string port = QM_SKIN_DEMO_PORT;
    EXPECT_EQ(value["Download_url"], "http://127.0.0.1:" + port + path);
    EXPECT_EQ(value["Extra_download_url"], "http://localhost:" + port + path);
  } else {
    // In every other profile, Download_url must use https and Extra_download_url plain http on a
    // host beginning with "dl.".
    EXPECT_EQ(value["Download_url"].rfind("https://", 0), 0u);
    EXPECT_EQ(value["Extra_download_url"].rfind("http://dl.", 0), 0u);
  }
#ifdef QM_SKIN_INSTALLER_FILE
  // The record carries the digest and size of the installer built alongside.
  std::ifstream installer(QM_SKIN_INSTALLER_FILE, std::ios::binary | std::ios::ate);
  // The file is opened at its end (ios::ate), so tellg gives its size in bytes.
  ASSERT_TRUE(installer) << QM_SKIN_INSTALLER_FILE;
  EXPECT_EQ(value["Filesize"], std::to_string(static_cast<long long>(installer.tellg())));
  // fileMd5 yields lower-case hex, the same form the Md5 regex above accepts.
  EXPECT_EQ(value["Md5"], fileMd5(QM_SKIN_INSTALLER_FILE));
#endif
}
