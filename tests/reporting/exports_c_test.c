/* Loads the web-log library as a C program would: by path, with dlopen, through the
 * declarations of WebLogExports.h only. Exits 0 when every check holds. */
#include <dlfcn.h>
#include <stdio.h>

#include "reporting/WebLogExports.h"

static int failures = 0;

static void check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  void* library = dlopen(QM_WEBLOG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "FAILED: dlopen: %s\n", dlerror());
    return 1;
  }
  QmCreateExportObjFunction create = (QmCreateExportObjFunction)dlsym(library, "CreateExportObj");
  QmDestroyExportObjFunction destroy =
      (QmDestroyExportObjFunction)dlsym(library, "DestroyExportObj");
  QmNSISLogFunction nsisLog = (QmNSISLogFunction)dlsym(library, "NSISLog");
  check(create != NULL, "CreateExportObj is exported");
  check(destroy != NULL, "DestroyExportObj is exported");
  check(nsisLog != NULL, "NSISLog is exported");
  /* The client's own code stays inside: its percent-encoder is one of many such names. */
  check(dlsym(library, "_ZN2qm9urlEncodeERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE") ==
            NULL,
        "the library's C++ functions are hidden");
  if (create && destroy) {
    QmWebLog* client = create();
    check(client != NULL, "CreateExportObj makes a client");
    destroy(client);
    destroy(NULL);
  }

  /* An NSISLog thread may still run in the library after the caller lets go of it. */
  dlclose(library);
  void* again = dlopen(QM_WEBLOG_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  check(again != NULL, "the library stays loaded after dlclose");
  if (again) dlclose(again);

  if (failures == 0) printf("every check passed\n");
  return failures == 0 ? 0 : 1;
}
