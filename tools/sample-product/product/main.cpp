// Kestrelio, the sample product. It has no window: started, it says so on standard output
// and leaves a marker file that shows it ran, in which folder and with which arguments
// (the launch splash starts it with its own folder as the current directory).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkerName = "kestrelio-started.txt";

fs::path ownFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

bool writeMarker(const fs::path& folder, int argc, char** argv) {
  if (folder.empty()) return false;
  std::ofstream out(folder / kMarkerName, std::ios::trunc);
  if (!out) return false;
  std::error_code ec;
  out << "version=" << KESTRELIO_VERSION << "\n";
  out << "cwd=" << fs::current_path(ec).string() << "\n";
  for (int i = 1; i < argc; ++i) out << "arg=" << argv[i] << "\n";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--version") {
    std::cout << "Kestrelio " << KESTRELIO_VERSION << "\n";
    return 0;
  }
  if (first == "--help") {
    std::cout << "usage: " << argv[0] << " [--version]\n";
    return 0;
  }
  std::cout << "Kestrelio " << KESTRELIO_VERSION << " started\n";
  // Installed system-wide the product's folder is not the user's to write; the runtime
  // folder then holds the marker.
  if (writeMarker(ownFolder(), argc, argv)) return 0;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime &&
      writeMarker(fs::path(runtime), argc, argv)) {
    return 0;
  }
  std::cerr << "Kestrelio: could not write " << kMarkerName << "\n";
  return 0;
}
