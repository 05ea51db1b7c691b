// The web-log client as other programs see it: made by CreateExportObj, destroyed by
// DestroyExportObj. Callers in other programs reach the operations through the table of
// virtual functions, so their order is part of the contract and must never change.
#pragma once

namespace qm {

class IWebLog {
 public:
  // Records one user operation with the service. 0 when the service answered something,
  // -1 otherwise or when the operation code, the software id or the identity is missing.
  virtual int AddUserLog(int operationCode, int result, const char* resultData, int softwareId,
                         int languageId, int siteId, const char* currentVersion,
                         const char* email, int activityId, int versionId) = 0;
  // Finds the log server and the machine's identity, then points the outputs at the
  // object's guid and user id (possibly empty; valid until the next Initialize). 0.
  virtual int Initialize(const char** outGuid, const char** outUserId) = 0;
  // The service's tools list; the answer belongs to the object until the next QueryTools.
  // 0 on an exchange (even an empty answer), -1 when an id is 0 or every try failed.
  virtual int QueryTools(const char** outAnswer, int softwareId, int languageId) = 0;
  // The downloader-information answer, held until the next QueryDownloader. 0 on an
  // exchange, -1 when an id is 0 or every try failed (the output is then left alone).
  virtual int QueryDownloader(const char** outAnswer, int downloaderId, int languageId,
                              int siteId) = 0;
  // One free-text report. 0 when the service answered something, -1 otherwise.
  virtual int ReportLog(int softwareId, const char* email, const char* content,
                        const char* uploadId) = 0;
  // One analytics event hit. 0 acknowledged, -1 transfer failed or not acknowledged,
  // -2 a required argument was empty (nothing sent), -3 status 200 but not an image.
  virtual int SendEvent(const char* propertyId, const char* appName, const char* appVersion,
                        const char* category, const char* action, const char* label,
                        const char* customDimensions) = 0;

  // Last in the table, so the operations above keep their places; it lets owners inside
  // the Setup hold the client in a unique_ptr and delete it through this interface.
  virtual ~IWebLog() = default;
};

}  // namespace qm

#include "WebLogExports.h"
