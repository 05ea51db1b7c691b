// Reading and writing a connected TCP socket with time limits, for servers that handle
// their connections themselves. Every call retries when a signal interrupts it.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace qm::platform {

// Whether the socket has bytes to read (or its peer closed it) within timeout; a zero
// timeout only looks.
bool waitReadable(int socket, std::chrono::microseconds timeout);
// Whether the socket can take bytes within timeout.
bool waitWritable(int socket, std::chrono::microseconds timeout);

// What one receive or send moved: the byte count, 0 when the peer closed, -1 on an error.
// A send to a closed peer never raises SIGPIPE.
ssize_t receiveSome(int socket, char* data, std::size_t size);
ssize_t sendSome(int socket, const char* data, std::size_t size);

// The numeric address and port of this end or of the peer; an empty address and port 0
// when the system cannot tell.
struct SocketEnd {
  std::string address;
  int port = 0;
};
SocketEnd localEnd(int socket);
SocketEnd peerEnd(int socket);

// Shuts both directions and closes the socket.
void closeConnection(int socket);

}  // namespace qm::platform
