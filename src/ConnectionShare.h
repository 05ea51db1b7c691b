// One connection cache, DNS cache and TLS session cache for every request of a download
// (libcurl's share interface), so that the short-lived handle of each range reuses a
// connection the last range left open instead of a new connection and handshake.
#pragma once

#include <mutex>

namespace qm {

class ConnectionShare {
 public:
  ConnectionShare();
  // Only after every handle that used it is gone.
  ~ConnectionShare();
  ConnectionShare(const ConnectionShare&) = delete;
  ConnectionShare& operator=(const ConnectionShare&) = delete;

  // The CURLSH* to set as CURLOPT_SHARE; null when libcurl could not make one (each
  // handle then keeps its own caches).
  void* handle() const { return share_; }

  // The lock that guards one kind of shared data (a curl_lock_data value); libcurl's
  // lock callbacks take it.
  std::mutex& lockFor(int data);

 private:
  void* share_;  // CURLSH*
  // One lock per kind of shared data, as libcurl asks for them.
  std::mutex connections_;
  std::mutex names_;
  std::mutex sessions_;
  std::mutex other_;
};

}  // namespace qm
