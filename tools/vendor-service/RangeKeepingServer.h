// An HTTP server whose handlers, not the library, decide what a Range header means.
// The library judges Range headers before any handler runs and answers 416 to some that
// HTTP says must be ignored ("items=0-5", a reversed range). This server reads each
// connection through its own stream, which takes the Range header lines out of the
// request before the library parses it and puts them back before routing, so every
// handler sees the header exactly as it was sent.
#pragma once

#include <httplib.h>

namespace vendor {

class RangeKeepingServer : public httplib::Server {
 private:
  // Serves one accepted connection (keep-alive included) and closes it.
  bool process_and_close_socket(socket_t sock) override;
};

}  // namespace vendor
