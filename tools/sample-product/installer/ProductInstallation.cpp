/*
 * Installs the product files into a folder in two phases. First the program, the readme and the
 * uninstall information are each written under a hidden staging name and given their mode, and
 * only when all are staged is each renamed to its final name. The folder must be usable first. A
 * failed write or rename removes the staging files and returns false, and every step is logged.
 */
#include "ProductInstallation.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace kestrelio {

namespace fs = std::filesystem;

namespace {

// bytes only views its text, so the readme and uninstall strings in installProduct must outlive
// the vector that refers to them.
struct ProductFile {
  std::string name;
  std::string_view bytes;
  fs::perms mode;
};

// A file named x is staged as ".x" plus ".installing" in the same folder, so the later rename
// stays within one directory.
fs::path stagingPath(const fs::path& folder, const std::string& name) {
  return folder / ("." + name + ".installing");
}

bool writeStaged(const fs::path& folder, const ProductFile& file, InstallerLog& log) {
  const fs::path staged = stagingPath(folder, file.name);
  {
    // The block closes the stream before the mode is set. Checking after close also catches a
    // failed final flush.
    std::ofstream out(staged, std::ios::binary | std::ios::trunc);
    if (out) out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    if (!out) {
      log.line("Error: cannot write " + staged.string());
      return false;
    }
  }
  std::error_code ec;
  // replace sets exactly the given mode rather than adding to the one the file was created with.
  fs::permissions(staged, file.mode, fs::perm_options::replace, ec);
  if (ec) {
    log.line("Error: cannot set the mode of " + staged.string() + ": " + ec.message());
    return false;
  }
  return true;
}

void removeStaged(const fs::path& folder, const std::vector<ProductFile>& files) {
  std::error_code ec;
  // Errors are ignored, so staging files that are already gone or were renamed do not stop the
  // cleanup.
  for (const ProductFile& file : files) fs::remove(stagingPath(folder, file.name), ec);
}

std::string readmeText(const InstallRequest& request) {
  return std::string(kProductName) + " " + KESTRELIO_VERSION + "\n\n" +
         "Start " + KESTRELIO_PROCESS_NAME + " from this folder.\n" +
         "Language: " + request.languageCode + "\n" +
         "To remove the product, delete this folder.\n";
}

// The list names every file passed in plus the uninstall information itself, since that file is
// added to the list only after this text is built.
std::string uninstallInfo(const InstallRequest& request, const std::vector<ProductFile>& files) {
  std::string text = "[Uninstall]\n";
  text += std::string("DisplayName=") + kProductName + "\n";
  text += std::string("DisplayVersion=") + KESTRELIO_VERSION + "\n";
  text += "InstallLocation=" + request.folder + "\n";
  text += "Language=" + request.languageCode + "\n";
  for (const ProductFile& file : files) text += "File=" + file.name + "\n";
  text += std::string("File=") + kUninstallInfoName + "\n";
  return text;
}

bool prepareFolder(const fs::path& folder, InstallerLog& log) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // Something other than a directory at the path stops the installation; an existing directory is
  // used as it is.
  if (fs::exists(status) && !fs::is_directory(status)) {
    log.line("Error: a file is in the way of the installation folder: " + folder.string());
    return false;
  }
  if (fs::is_directory(status)) {
    log.line("Folder exists: " + folder.string());
    return true;
  }
  // Creates any missing parent folders too.
  fs::create_directories(folder, ec);
  if (ec) {
    log.line("Error: cannot create the installation folder " + folder.string() + ": " +
             ec.message());
    return false;
  }
  log.line("Created folder: " + folder.string());
  return true;
}

}  // namespace

bool installProduct(const InstallRequest& request, InstallerLog& log) {
  const fs::path folder(request.folder);
  log.line("Installation folder: " + folder.string());
  log.line("Language: " + request.languageCode);
  // An installer without a product image fails before any folder is touched.
  if (request.productImage.empty()) {
    log.line("Error: the installer carries no product");
    return false;
  }
  if (!prepareFolder(folder, log)) return false;

  std::vector<ProductFile> files;
  const std::string readme = readmeText(request);
  files.push_back({KESTRELIO_PROCESS_NAME, request.productImage,
                   fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                       fs::perms::others_read | fs::perms::others_exec});
  files.push_back({kReadmeName, readme,
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                       fs::perms::others_read});
  // Built while files holds the program and readme, so both are listed.
  const std::string uninstall = uninstallInfo(request, files);
  // The uninstall information gets the same mode as the readme.
  files.push_back({kUninstallInfoName, uninstall, files.back().mode});

  for (const ProductFile& file : files) {
    log.line("Writing " + file.name + " (" + std::to_string(file.bytes.size()) + " bytes)");
    if (!writeStaged(folder, file, log)) {
      removeStaged(folder, files);
      return false;
    }
  }
  // Renaming starts only once every file is staged. If a rename fails, files already renamed stay
  // in place and the rest of the staging files are removed.
  for (const ProductFile& file : files) {
    std::error_code ec;
    fs::rename(stagingPath(folder, file.name), folder / file.name, ec);
    if (ec) {
      log.line("Error: cannot put " + file.name + " in place: " + ec.message());
      removeStaged(folder, files);
      return false;
    }
    log.line("Installed " + (folder / file.name).string());
  }
  return true;
}

}  // namespace kestrelio
