// What the Setup asks of the desktop shell: opening a web page in the user's browser and
// creating folders.
#pragma once

#include <string>

namespace qm::platform {

class IProcessLauncher;

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // True when the opener was started; what the browser then does is not awaited.
  virtual bool openUrl(const std::string& url) = 0;
};

// Hands the address to xdg-open as its one argument. Only http and https addresses are
// passed on: the desktop would run a local file or a custom scheme's handler just as
// readily, and the Setup only ever opens web pages.
class XdgUrlOpener final : public IUrlOpener {
 public:
  explicit XdgUrlOpener(IProcessLauncher& launcher, std::string program = "xdg-open");
  bool openUrl(const std::string& url) override;

 private:
  IProcessLauncher& launcher_;
  std::string program_;
};

// Whether an address is one the opener passes on.
bool isWebAddress(const std::string& url);

// Creates the folder and every missing parent; true when it is a folder afterwards.
bool createFolderWithParents(const std::string& path);

}  // namespace qm::platform
