// The client as other programs load it from libquillmarsh-weblog.so.
#include "WebLogExports.h"

#include <exception>

#include "IWebLog.h"
#include "NsisLog.h"
#include "WebLog.h"

extern "C" {

QmWebLog* CreateExportObj(void) {
  // Callers are C programs and installer scripts: an allocation failure is a null client.
  try {
    return new qm::WebLog(qm::platform::RegistryStore::system());
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DestroyExportObj(QmWebLog* object) {
  delete object;
}

int NSISLog(int operationCode, int softwareId, int languageId, int siteId) {
  qm::startInstallerOperation([] { return std::unique_ptr<qm::IWebLog>(CreateExportObj()); },
                              operationCode, softwareId, languageId, siteId);
  return 0;
}

}  // extern "C"
