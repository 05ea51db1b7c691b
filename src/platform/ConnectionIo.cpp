/*
 * Wraps poll, recv, send and the address lookups for one socket. Each wait turns its timeout into
 * a fixed deadline, so a retry after a signal polls only for the time still left. Receives and
 * sends retry on EINTR without waiting again.
 */
#include "ConnectionIo.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qm::platform {

namespace {

bool waitFor(int socket, short events, std::chrono::microseconds timeout) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + timeout;
  while (true) {
    pollfd entry{socket, events, 0};
    // Rounded up, so a short positive wait does not become a mere look.
    const long long left = duration_cast<microseconds>(deadline - steady_clock::now()).count();
    // Example: 1500 µs left rounds up to 2 ms. A deadline already passed polls with 0, which only
    // looks. The cap keeps very long timeouts within poll's int.
    const int milliseconds =
        left <= 0 ? 0 : static_cast<int>(std::min<long long>((left + 999) / 1000, INT_MAX));
    const int result = ::poll(&entry, 1, milliseconds);
    if (result < 0 && errno == EINTR) continue;
    // Any other poll error and a timeout both give false. POLLERR or POLLHUP also make the result
    // positive, so the next receive or send reports the error.
    return result > 0;
  }
}

SocketEnd numericEnd(const sockaddr_storage& address, socklen_t length) {
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host,
                    service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    // An address that cannot be turned into text gives the empty SocketEnd, never a half-filled
    // one.
    return {};
  }
  // atoi is enough here because NI_NUMERICSERV makes the service a decimal port number.
  return {host, std::atoi(service)};
}

}  // namespace

bool waitReadable(int socket, std::chrono::microseconds timeout) {
  return waitFor(socket, POLLIN, timeout);
}

bool waitWritable(int socket, std::chrono::microseconds timeout) {
  return waitFor(socket, POLLOUT, timeout);
}

ssize_t receiveSome(int socket, char* data, std::size_t size) {
  while (true) {
    const ssize_t result = ::recv(socket, data, size, 0);
    if (result < 0 && errno == EINTR) continue;
    return result;
  }
}

ssize_t sendSome(int socket, const char* data, std::size_t size) {
  while (true) {
    // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of SIGPIPE.
    const ssize_t result = ::send(socket, data, size, MSG_NOSIGNAL);
    if (result < 0 && errno == EINTR) continue;
    return result;
  }
}

SocketEnd localEnd(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  return numericEnd(address, length);
}

SocketEnd peerEnd(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  return numericEnd(address, length);
}

// Calling shutdown before close ends the connection for the peer even when another descriptor
// still refers to the socket.
void closeConnection(int socket) {
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

}  // namespace qm::platform
