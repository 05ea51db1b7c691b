/* The web-log library's exports, for C and C++ programs that link or dlopen
 * libquillmarsh-weblog.so. Nothing else of the library is visible. In C the client is an
 * opaque QmWebLog; in C++ it is qm::IWebLog (reporting/IWebLog.h), whose operations are
 * reached through its table of virtual functions. */
#ifndef QUILLMARSH_WEBLOG_EXPORTS_H
#define QUILLMARSH_WEBLOG_EXPORTS_H

#define QM_WEBLOG_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
namespace qm {
class IWebLog;
}
typedef qm::IWebLog QmWebLog;
extern "C" {
#else
typedef struct QmWebLog QmWebLog;
#endif

/* A new client with the build's hosts and the machine's registry; nothing is sent yet.
 * Null when it cannot be made. */
QM_WEBLOG_EXPORT QmWebLog* CreateExportObj(void);
/* Destroys a client made by CreateExportObj; null is ignored. */
QM_WEBLOG_EXPORT void DestroyExportObj(QmWebLog* object);
/* Starts a short-lived thread that initialises a fresh client and records the operation
 * with result 1; returns 0 at once. The client is freed when the thread ends, and the
 * library stays loaded for it even when the caller unloads it. */
QM_WEBLOG_EXPORT int NSISLog(int operationCode, int softwareId, int languageId, int siteId);

/* The signatures, for callers that look the functions up with dlsym. */
typedef QmWebLog* (*QmCreateExportObjFunction)(void);
typedef void (*QmDestroyExportObjFunction)(QmWebLog* object);
typedef int (*QmNSISLogFunction)(int operationCode, int softwareId, int languageId, int siteId);

#ifdef __cplusplus
}
#endif

#endif
