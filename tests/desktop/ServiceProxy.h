// An HTTP proxy on a free 127.0.0.1 port that hands every request to one service,
// whatever host the request names. The Setup has its service addresses built in (the
// demo port); with http_proxy pointing here, a test reaches the vendor-service it started
// on a port of its own, and a demo on the built-in port is never disturbed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace qm::testing {

class ServiceProxy {
 public:
  // `serviceBase` is "http://127.0.0.1:<port>". Throws when no port can be taken.
  explicit ServiceProxy(std::string serviceBase);
  ~ServiceProxy();
  ServiceProxy(const ServiceProxy&) = delete;
  ServiceProxy& operator=(const ServiceProxy&) = delete;

  // "http://127.0.0.1:<port>", the value for http_proxy.
  std::string base() const;

  // Faults on the way, for the request targets that hold `targetPart`: the request is
  // answered 502 without reaching the service; the service's answer arrives with its
  // first byte changed; or no byte of the file beyond its first kStallAfter arrives (a
  // request that starts there gets no answer, one that starts before stops there, the
  // connection held open until the client gives up).
  enum class Fault { None, Refuse, Corrupt, Stall };
  static constexpr uint64_t kStallAfter = 64 * 1024;
  void setFault(const std::string& targetPart, Fault fault);

 private:
  Fault faultFor(const std::string& path) const;

  std::string serviceBase_;
  mutable std::mutex faultLock_;
  std::string faultPart_;
  Fault fault_ = Fault::None;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  // Set when the proxy stops: held requests let go.
  std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace qm::testing
