/*
 * Passes the arguments to runSetup; its answer is the exit code.
 */
#include "app/SetupStart.h"

int main(int argc, char** argv) { return qm::runSetup(argc, argv); }
