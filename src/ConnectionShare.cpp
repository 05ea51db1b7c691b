/*
 * Builds one libcurl share object whose lock callbacks point back at this object. Each callback
 * picks the mutex for its kind of data, so handles on different threads can use the connection,
 * DNS and TLS session caches together.
 */
#include "ConnectionShare.h"

#include <curl/curl.h>

#include "logging/DiagnosticLog.h"
#include "net/CurlSupport.h"

namespace qm {

namespace {

void lockShared(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  // self is the object registered as USERDATA. The access mode is ignored, so shared and exclusive
  // locks take the same mutex.
  static_cast<ConnectionShare*>(self)->lockFor(data).lock();
}

void unlockShared(CURL*, curl_lock_data data, void* self) {
  static_cast<ConnectionShare*>(self)->lockFor(data).unlock();
}

}  // namespace

ConnectionShare::ConnectionShare() {
  ensureCurlReady();
  CURLSH* share = curl_share_init();
  // Each setopt runs only if the previous step succeeded. The first failure code is the one that
  // gets logged.
  CURLSHcode code = share ? CURLSHE_OK : CURLSHE_NOMEM;
  if (code == CURLSHE_OK) code = curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &lockShared);
  if (code == CURLSHE_OK) code = curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &unlockShared);
  // The callbacks keep this address, which stays fixed because the class cannot be copied.
  if (code == CURLSHE_OK) code = curl_share_setopt(share, CURLSHOPT_USERDATA, this);
  if (code == CURLSHE_OK) code = curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  if (code == CURLSHE_OK) code = curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  if (code == CURLSHE_OK) code = curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  if (code != CURLSHE_OK) {
    QLOG << " Connection sharing unavailable: " << curl_share_strerror(code);
    // A partly set-up share is released, and a null handle means each request keeps its own
    // caches.
    if (share) curl_share_cleanup(share);
    share = nullptr;
  }
  share_ = share;
}

ConnectionShare::~ConnectionShare() {
  if (share_) curl_share_cleanup(static_cast<CURLSH*>(share_));
}

std::mutex& ConnectionShare::lockFor(int data) {
  switch (data) {
    case CURL_LOCK_DATA_CONNECT: return connections_;
    case CURL_LOCK_DATA_DNS: return names_;
    case CURL_LOCK_DATA_SSL_SESSION: return sessions_;
    // Any other kind, such as the share's own lock, falls to one common mutex.
    default: return other_;
  }
}

}  // namespace qm
