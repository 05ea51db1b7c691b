// skin-preview [--skin ZIP|DIR] OUTDIR
//
// For people who re-skin and translate the Setup: renders, with no display, every window
// of the skin in every language into PNGs plus one contact sheet, and lists every text
// that does not fit its control and every image a layout names that the package lacks.
// Exit status: 0 nothing found, 1 findings listed, 2 the skin or OUTDIR cannot be used.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common/Languages.h"
#include "Findings.h"
#include "ImageReferences.h"
#include "Previewer.h"
#include "SkinFolder.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/FontSetup.h"
#include "toolkit/LayoutValues.h"
#include "toolkit/SkinPackage.h"

namespace fs = std::filesystem;
using namespace qm;

namespace {

// A run with nothing found returns the literal 0.
constexpr int kFound = 1, kUnusable = 2;

// The entry list is taken once when the skin is opened and is used only for the image checks.
struct OpenedSkin {
  std::shared_ptr<ui::ILayoutSource> source;
  std::vector<std::string> entries;
};

// The skin from a folder, a zip file, or (no path) the one built into the Setup.
bool openSkin(const std::string& path, OpenedSkin& out, std::string* error) {
  std::error_code ec;
  // An error from is_directory counts as "not a folder", so the path is then tried as a zip file,
  // which fails to open or parse if it is neither.
  if (!path.empty() && fs::is_directory(path, ec)) {
    auto folder = preview::SkinFolder::open(path, error);
    if (!folder) return false;
    out.entries = folder->entryNames();
    out.source = std::move(folder);
    return true;
  }
  // With no path, bytes stay empty and the archive built into the Setup is opened instead.
  std::vector<unsigned char> bytes;
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      *error = "cannot open '" + path + "'";
      return false;
    }
    // The whole zip is read into memory before it is parsed.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto package = path.empty() ? ui::SkinPackage::open(ui::embeddedSkinArchive(), error)
                              : ui::SkinPackage::open(bytes, error);
  if (!package) return false;
  out.entries = package->entryNames();
  out.source = std::move(package);
  return true;
}

bool isLayoutDocument(const std::string& entry) {
  const std::string name = ui::normalizeEntryName(entry);
  // After normalisation the name must end in ".xml" and be longer than that suffix, so a bare
  // ".xml" is not a layout.
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

// Images the windows' code names besides the layouts (splash frames, slides, icons).
std::vector<std::string> imagesNamedByCode() {
  std::vector<std::string> images = {"skin/backgroud_complete.png", "skin\\message_help.png",
                                     "skin\\message_exclamation.png", "skin\\anima\\1.png"};
  // Adds skin/gif/1.png through 9.png; the next loop adds light_gif/1.png through 12.png.
  for (int i = 1; i <= 9; ++i) images.push_back("skin/gif/" + std::to_string(i) + ".png");
  for (int i = 1; i <= 12; ++i) images.push_back("skin/light_gif/" + std::to_string(i) + ".png");
  return images;
}

void checkImages(const OpenedSkin& skin, preview::Findings& findings) {
  // Compared by normalised name, so "skin\\a.png" in a layout matches an entry stored as
  // "skin/a.png".
  std::set<std::string> present;
  for (const std::string& entry : skin.entries) present.insert(ui::normalizeEntryName(entry));
  std::vector<std::string> documents, problems;
  for (const std::string& entry : skin.entries) {
    if (isLayoutDocument(entry)) documents.push_back(entry);
  }
  std::vector<preview::ImageReference> references = preview::findImageReferences(*skin.source, documents, &problems);
  for (const std::string& problem : problems) findings.add("document " + problem, "layout does not parse: " + problem);
  // Names used by the windows' code are checked like layout references, with "the windows' code"
  // as the source.
  for (const std::string& image : imagesNamedByCode()) references.push_back({"the windows' code", image});
  for (const preview::ImageReference& ref : references) {
    // The finding's key is the normalised image name, so the same image named by different
    // documents gets the same key.
    if (!present.count(ui::normalizeEntryName(ref.image))) {
      findings.add("image " + ui::normalizeEntryName(ref.image),
                   "missing image: '" + ref.image + "', named by " + ref.document);
    }
  }
}

int usage() {
  std::fprintf(stderr, "usage: skin-preview [--skin ZIP|DIR] OUTDIR\n");
  return kUnusable;
}

}  // namespace

int main(int argc, char** argv) {
  std::string skinPath, outDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // --skin takes the next argument. A second --skin, a trailing --skin, a second OUTDIR, an
    // empty argument or any other dash option all end in usage().
    if (arg == "--skin" && i + 1 < argc && skinPath.empty()) {
      skinPath = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
      outDir = arg;
    } else {
      return usage();
    }
  }
  if (outDir.empty()) return usage();

  OpenedSkin skin;
  std::string error;
  if (!openSkin(skinPath, skin, &error)) {
    std::fprintf(stderr, "skin-preview: %s\n", error.c_str());
    return kUnusable;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // create_directories accepts a folder that already exists; the is_directory test catches a path
  // that exists as a plain file.
  if (ec || !fs::is_directory(outDir)) {
    std::fprintf(stderr, "skin-preview: cannot make the folder '%s'\n", outDir.c_str());
    return kUnusable;
  }
  // A font failure only warns; rendering goes on with the system's fonts.
  if (!ui::loadSkinFonts(*skin.source, &error)) {
    std::fprintf(stderr, "skin-preview: warning: the system's fonts stand in for the skin's: %s\n", error.c_str());
  }

  preview::Findings findings;
  // Missing images are checked before any rendering, and all checks add to the same findings.
  checkImages(skin, findings);
  preview::Previewer previewer(*skin.source, outDir, findings);
  const auto& languages = languageTable();
  for (int index = 0; index < kLanguageCount; ++index) {
    const Language& language = languages[static_cast<std::size_t>(index)];
    // Languages not offered are skipped but keep their index, which is passed on to mainWindow.
    if (!language.offered) continue;
    previewer.mainWindow(index, language);
    previewer.messageBoxes(language);
  }
  // These two windows are rendered once, not per language.
  previewer.alternateMessageBox();
  previewer.splash();

  const std::string sheetPath = (fs::path(outDir) / "contact-sheet.png").string();
  preview::SurfacePtr sheet = preview::contactSheet(previewer.shots());
  if (cairo_surface_write_to_png(sheet.get(), sheetPath.c_str()) != CAIRO_STATUS_SUCCESS) {
    // A sheet that cannot be written becomes a finding, so the exit status is 1, not 2.
    findings.add("write " + sheetPath, "cannot write " + sheetPath);
  }

  for (const std::string& line : findings.lines()) std::printf("%s\n", line.c_str());
  std::printf("skin-preview: %zu pictures and the contact sheet in %s; %zu finding(s)\n", previewer.shots().size(),
              outDir.c_str(), findings.size());
  // Any finding, including a write failure, gives exit status 1.
  return findings.empty() ? 0 : kFound;
}
