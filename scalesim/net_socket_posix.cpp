// POSIX sockets behind net_socket.h, for the native simulator.
#include "scalesim/net_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

bool NetStart() { return true; }
void NetStop() {}

namespace {

// Reads the flags first so that those already set stay set.
void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// An interrupted call moved no data, so it is reported like one that would block, and the caller
// simply tries again later.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

NetSocket NetListen(const std::string& ip, int port, std::string* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Takes dotted numbers only, not host names. Checked before the socket exists, so this path has
  // nothing to close.
  if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) {
    *error = "not an IPv4 address: " + ip;
    return kNoSocket;
  }
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return kNoSocket;
  }
  // A scale restarted on its port must not wait out the previous run's closed connections.
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 128) != 0) {
    *error = ip + ":" + std::to_string(port) + ": " + std::strerror(errno);
    // Closed after the message is built, because close may change the errno the message reads.
    close(fd);
    return kNoSocket;
  }
  SetNonBlocking(fd);
  return fd;
}

// After a listen on port 0 this tells which port the system chose.
int NetLocalPort(NetSocket s) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

NetSocket NetAccept(NetSocket listener) {
  // On Linux an accepted socket does not take over the listener's non-blocking mode. Setting both
  // flags in the call itself also leaves no moment at which a program being started could inherit
  // the descriptor.
  int fd = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return kNoSocket;
  int on = 1;
  // Sends small answers at once instead of holding them back until earlier data is acknowledged.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

long NetReceive(NetSocket s, void* buffer, std::size_t size) {
  ssize_t n = recv(static_cast<int>(s), buffer, size, 0);
  // A 0 from recv passes through as the peer's close.
  if (n >= 0) return static_cast<long>(n);
  return WouldBlock() ? kNetWouldBlock : kNetFailed;
}

long NetSend(NetSocket s, const void* data, std::size_t size) {
  // With MSG_NOSIGNAL a broken connection comes back as kNetFailed instead of SIGPIPE. The count
  // may be less than `size`; the rest is the caller's to send again.
  ssize_t n = send(static_cast<int>(s), data, size, MSG_NOSIGNAL);
  if (n >= 0) return static_cast<long>(n);
  return WouldBlock() ? kNetWouldBlock : kNetFailed;
}

void NetClose(NetSocket s) {
  if (s != kNoSocket) close(static_cast<int>(s));
}
