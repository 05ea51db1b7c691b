// The work behind the exported NSISLog: one operation recorded by a fresh client on its
// own short-lived thread.
#pragma once

#include <functional>
#include <memory>

#include "IWebLog.h"

namespace qm {

// Initialises the client (until it names an identity output, at most three calls) and,
// when it did, records the operation with result 1. Runs on the caller's thread.
void recordInstallerOperation(IWebLog& client, int operationCode, int softwareId, int languageId,
                              int siteId);

// Starts a detached thread that makes a client, records the operation with it and frees
// it before the thread ends. Returns at once.
void startInstallerOperation(std::function<std::unique_ptr<IWebLog>()> makeClient,
                             int operationCode, int softwareId, int languageId, int siteId);

}  // namespace qm
