// A program for the exit tests: the process exits while the reporter's sender is still
// initialising, and the sender then carries on into the error log.
// Arguments: <registry folder> <base address of a service that refuses connections>.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "logging/DiagnosticLog.h"
#include "platform/Paths.h"
#include "reporting/CUserLog.h"
#include "reporting/WebLog.h"

namespace {

qm::CUserLog* reporter = nullptr;

bool errorLogHasTheFailedHit() {
  std::ifstream in(qm::logging::errorLogPathFor(qm::platform::executablePath()));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("Failed to perform request") != std::string::npos;
}

// Registered before anything else, so it runs after the static objects made later are
// destroyed: the sender, held back until now, sends its first hit while the process
// exits, and its failure goes to the error log.
void releaseTheSenderWhileExiting() {
  reporter->setProductInfo(0, 101, 1033, "Quillmarsh Kestrelio", "5.0.0.0");
  for (int i = 0; i < 500 && !errorLogHasTheFailedHit(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::atexit(releaseTheSenderWhileExiting);
  qm::logging::writeErrorLog("started\n");  // the error log's lock and path exist from here

  const std::string folder = argv[1];
  auto* registry = new qm::platform::RegistryStore(folder + "/machine", folder + "/user");
  qm::WebLogSettings settings = qm::WebLogSettings::underBase(argv[2]);
  settings.cookieFolder = folder;
  qm::UserLogSettings reporting{"UA-00000000-1", "1.0.0", "a.example", "b.example", "c.example"};
  reporter = new qm::CUserLog(std::make_unique<qm::WebLog>(*registry, settings), reporting);
  return 0;  // the sender is still initialising
}
