// The client as other programs load it from libquillmarsh-weblog.so.
#include "IWebLog.h"
#include "NsisLog.h"
#include "WebLog.h"

extern "C" {

__attribute__((visibility("default"))) qm::IWebLog* CreateExportObj() {
  return new qm::WebLog(qm::platform::RegistryStore::system());
}

__attribute__((visibility("default"))) void DestroyExportObj(qm::IWebLog* object) {
  delete object;
}

__attribute__((visibility("default"))) int NSISLog(int operationCode, int softwareId,
                                                   int languageId, int siteId) {
  qm::startInstallerOperation([] { return std::unique_ptr<qm::IWebLog>(CreateExportObj()); },
                              operationCode, softwareId, languageId, siteId);
  return 0;
}

}  // extern "C"
