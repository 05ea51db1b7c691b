#include "NsisLog.h"

#include <exception>
#include <thread>

namespace qm {

namespace {
constexpr int kInitializeTries = 3;
}

void recordInstallerOperation(IWebLog& client, int operationCode, int softwareId, int languageId,
                              int siteId) {
  const char* guid = nullptr;
  const char* userId = nullptr;
  for (int i = 0; i < kInitializeTries && !guid && !userId; ++i) client.Initialize(&guid, &userId);
  if (!guid && !userId) return;
  client.AddUserLog(operationCode, 1, "", softwareId, languageId, siteId, "", "", 0, 0);
}

void startInstallerOperation(std::function<std::unique_ptr<IWebLog>()> makeClient,
                             int operationCode, int softwareId, int languageId, int siteId) {
  // Reporting is best effort: a thread that cannot be started loses the record, and
  // nothing may escape to the installer script that called us.
  try {
    std::thread([makeClient = std::move(makeClient), operationCode, softwareId, languageId, siteId] {
      std::unique_ptr<IWebLog> client = makeClient();
      if (client) recordInstallerOperation(*client, operationCode, softwareId, languageId, siteId);
    }).detach();
  } catch (const std::exception&) {
  }
}

}  // namespace qm
