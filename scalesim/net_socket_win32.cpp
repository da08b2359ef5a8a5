// Winsock behind net_socket.h, so Windows tests can run the simulator in their own process.
#include "scalesim/net_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

// Must succeed before any other call here; Winsock keeps the count that pairs it with NetStop.
bool NetStart() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void NetStop() { WSACleanup(); }

namespace {

// NetSocket is a signed integer of pointer width, so a SOCKET survives the cast both ways, and
// INVALID_SOCKET corresponds to kNoSocket.
SOCKET Raw(NetSocket s) { return static_cast<SOCKET>(s); }

void SetNonBlocking(SOCKET s) {
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
}

// Winsock reports through WSAGetLastError, not errno, so this must be asked right after the failed
// call, before another one replaces the code.
bool WouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

// A program the simulator starts must not hold its ports open after it has stopped.
void NotInherited(SOCKET s) {
  // CommandRun::Start creates its process with handle inheritance on, which would pass along any
  // socket still marked inheritable.
  SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

NetSocket NetListen(const std::string& ip, int port, std::string* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  // Only a numeric IPv4 address passes, and a bad one is refused before there is a socket to
  // close.
  if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) {
    *error = "not an IPv4 address: " + ip;
    return kNoSocket;
  }
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    *error = "socket: error " + std::to_string(WSAGetLastError());
    return kNoSocket;
  }
  NotInherited(s);
  // Under Wine this is the host's rule: without it a port stays refused a minute after use.
  BOOL on = TRUE;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 128) != 0) {
    *error = ip + ":" + std::to_string(port) + ": error " + std::to_string(WSAGetLastError());
    // Comes after the message, since closesocket may replace the error code the message reports.
    closesocket(s);
    return kNoSocket;
  }
  SetNonBlocking(s);
  return static_cast<NetSocket>(s);
}

int NetLocalPort(NetSocket s) {
  sockaddr_in address{};
  int size = sizeof address;
  // For a listener opened on port 0 this yields the port actually assigned.
  if (getsockname(Raw(s), reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

NetSocket NetAccept(NetSocket listener) {
  SOCKET s = accept(Raw(listener), nullptr, nullptr);
  if (s == INVALID_SOCKET) return kNoSocket;
  // Set on the new socket itself, as marking the listener is not relied on to cover its
  // connections.
  NotInherited(s);
  SetNonBlocking(s);
  BOOL on = TRUE;
  // Turns off the delay that gathers small writes, so that short answers leave at once.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  return static_cast<NetSocket>(s);
}

long NetReceive(NetSocket s, void* buffer, std::size_t size) {
  // Winsock takes the length as an int, so `size` must fit in one. A result of 0 is the peer's
  // close.
  int n = recv(Raw(s), static_cast<char*>(buffer), static_cast<int>(size), 0);
  if (n >= 0) return n;
  return WouldBlock() ? kNetWouldBlock : kNetFailed;
}

long NetSend(NetSocket s, const void* data, std::size_t size) {
  // May take only part of the data; the caller keeps what is left for a later call.
  int n = send(Raw(s), static_cast<const char*>(data), static_cast<int>(size), 0);
  if (n >= 0) return n;
  return WouldBlock() ? kNetWouldBlock : kNetFailed;
}

void NetClose(NetSocket s) {
  if (s != kNoSocket) closesocket(Raw(s));
}
