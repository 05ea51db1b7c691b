#include "SetupStart.h"

#include <cstdio>

#include "ProductRecordLoad.h"
#include "logging/DiagnosticLog.h"
#include "app/DiagnosticLogSetup.h"
#include "app/LayoutLabels.h"
#include "platform/Console.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/FontSetup.h"
#include "toolkit/SkinPackage.h"

namespace qm {

namespace {

constexpr const char* kMainWindowLayout = "InstallMainWnd.xml";

}  // namespace

std::string wholeCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

bool wantsConsole(const std::string& commandLine) { return commandLine == "debug"; }

int runSetup(int argc, char** argv) {
  if (!wantsConsole(wholeCommandLine(argc, argv))) platform::discardStandardOutput();
  std::fputs("test", stdout);
  std::fflush(stdout);

  std::string error;
  auto skin = ui::SkinPackage::open(ui::embeddedSkinArchive(), &error);
  ui::CPaintManagerUI layout;
  if (!skin || !layout.loadLayout(*skin, kMainWindowLayout, nullptr, &error)) {
    std::fprintf(stderr, "Quillmarsh Setup: cannot build the window layout %s: %s\n"
                         "The executable is damaged; download the Setup again.\n",
                 kMainWindowLayout, error.c_str());
    return 1;
  }
  // The layouts' faces map onto installed fonts through the skin's font configuration;
  // without it every text still shows, in the system's choice of faces.
  if (!ui::loadSkinFonts(*skin, &error)) std::fprintf(stderr, "Quillmarsh Setup: fonts: %s\n", error.c_str());

  ProductRecordLoad load = loadProductRecord(LayoutLabels(layout));
  configureDiagnosticLog(*load.record);
  QLOG << requestLine(load.layoutDownloaderId, load.layoutSiteId, load.layoutLanguageId);
  load.record->printContent();
  return 0;
}

}  // namespace qm
