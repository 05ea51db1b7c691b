// Ending the process while other threads may still run.
//
// A normal exit runs the destructors of static objects (and the exit handlers) while the
// reporter's sender, NSISLog threads or the install worker may still use them. Every "end
// the process now" path of the Setup (a message box that ends it, the splash) calls this
// instead.
#pragma once

namespace qm {

// Flushes the diagnostic logs and every open C stream (standard output included), then
// ends the process with exitCode without running static destructors or exit handlers.
// Safe to call from any thread.
[[noreturn]] void endProcessAtOnce(int exitCode);

}  // namespace qm
