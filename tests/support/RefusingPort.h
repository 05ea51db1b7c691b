// A TCP port on 127.0.0.1 that a test holds without ever accepting on it: a connection to
// it is refused at once, and no other program (a demo running beside the tests, say) can
// take the port while the object lives.
#pragma once

#include <string>

namespace qm::testing {

class RefusingPort {
 public:
  // Throws when no port can be held, which fails the test that asked for it.
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string base() const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace qm::testing
