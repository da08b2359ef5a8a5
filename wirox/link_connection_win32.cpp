// Winsock side of the link library: bounded connect and accept, and one request/answer
// exchange with a deadline. Connected sockets stay blocking, and the exchange waits in the send
// and the receive themselves, bounded by the socket's timeouts: under Wine every socket option
// and every select is a round trip to the wineserver, so the options are set only when the
// time allowed changes, and no select precedes a receive.
#include "wirox/link_connection_win32.h"

#include <windows.h>
#include <ws2tcpip.h>

#include "wirox/wire_protocol.h"

WinsockUse::WinsockUse() {
  WSADATA data;
  ok_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WinsockUse::~WinsockUse() {
  if (ok_) WSACleanup();
}

LinkConnection::~LinkConnection() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

void LinkConnection::Shutdown() {
  std::lock_guard<std::mutex> lock(socketMutex_);
  shutDown_ = true;
  if (socket_ != INVALID_SOCKET) shutdown(socket_, SD_BOTH);
}

namespace {

bool MakeAddress(const char* ip, int port, sockaddr_in* address) {
  if (!ip || port < 1 || port > 65535) return false;
  *address = sockaddr_in{};
  address->sin_family = AF_INET;
  address->sin_port = htons(static_cast<u_short>(port));
  return inet_pton(AF_INET, ip, &address->sin_addr) == 1;
}

// Waits until `s` is readable (or, with `write`, writable or failed). 1 ready, 0 timed out,
// -1 error; `failed` tells a failed connect apart.
int WaitSocket(SOCKET s, bool write, int timeoutMs, bool* failed = nullptr) {
  fd_set ready, broken;
  FD_ZERO(&ready);
  FD_ZERO(&broken);
  FD_SET(s, &ready);
  FD_SET(s, &broken);
  timeval tv;
  tv.tv_sec = timeoutMs / 1000;
  tv.tv_usec = (timeoutMs % 1000) * 1000;
  int n = select(0, write ? nullptr : &ready, write ? &ready : nullptr, &broken, &tv);
  if (n < 0) return -1;
  if (failed) *failed = FD_ISSET(s, &broken) != 0;
  return n > 0 ? 1 : 0;
}

void SetBlocking(SOCKET s, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
}

void SetNoDelay(SOCKET s) {
  BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

bool IsReset(int error) {
  return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENETRESET;
}

// Sets a send or receive timeout of `s`, when it differs from `*current`.
void SetTimeout(SOCKET s, int option, DWORD ms, DWORD* current) {
  if (*current == ms) return;
  if (setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof ms) == 0)
    *current = ms;
}

int ResultOf(unsigned char kind) {
  switch (kind) {
    case kWireAccepted: return 1;
    case kWireRefused: return 0;
    case kWireMalformed: return -2;
    case kWireUnknown: return -6;
    default: return -3;  // not an answer: the stream cannot be trusted any more
  }
}

}  // namespace

namespace {

// A connected, blocking socket to `address` within `timeoutMs`: 1 and `*out` set; 0 refused,
// -1 no answer in time, -3 no socket.
int ConnectSocket(const sockaddr_in& address, int timeoutMs, SOCKET* out) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return -3;
  // Non-blocking only while connecting, so the connect can be given a deadline.
  SetBlocking(s, false);
  int result = 1;
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      result = 0;
    } else {
      bool failed = false;
      int ready = WaitSocket(s, true, timeoutMs, &failed);
      if (ready == 0) {
        result = -1;
      } else if (ready < 0 || failed) {
        result = 0;
      } else {
        int error = 0;
        int size = sizeof error;
        getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
        if (error != 0) result = 0;
      }
    }
  }
  if (result != 1) {
    closesocket(s);
    return result;
  }
  SetBlocking(s, true);
  SetNoDelay(s);
  *out = s;
  return 1;
}

}  // namespace

int LinkConnect(const char* ip, int port, int timeoutMs, std::shared_ptr<LinkConnection>* out) {
  sockaddr_in address;
  if (!MakeAddress(ip, port, &address)) return -2;
  auto connection = std::make_shared<LinkConnection>(LinkRole::Client);
  if (!connection->winsock_.Ok()) return -3;
  const int r = ConnectSocket(address, timeoutMs, &connection->socket_);
  if (r != 1) return r;
  connection->address_ = address;
  *out = std::move(connection);
  return 1;
}

void LinkConnection::CloseAfterTimeout() {
  std::lock_guard<std::mutex> lock(socketMutex_);
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
  inbox_.clear();  // a part of the late answer, if any, belongs to the old stream
  sendTimeout_ = 0;
  receiveTimeout_ = 0;
}

bool LinkConnection::Reconnect(int timeoutMs) {
  if (role_ != LinkRole::Client) return false;
  SOCKET s = INVALID_SOCKET;
  if (ConnectSocket(address_, timeoutMs, &s) != 1) return false;
  std::lock_guard<std::mutex> lock(socketMutex_);
  if (shutDown_) {  // closed by the caller meanwhile
    closesocket(s);
    return false;
  }
  socket_ = s;
  return true;
}

int LinkAcceptOne(const char* ip, int port, int timeoutMs, std::shared_ptr<LinkConnection>* out) {
  sockaddr_in address;
  if (!MakeAddress(ip, port, &address)) return -2;
  auto connection = std::make_shared<LinkConnection>(LinkRole::Server);
  if (!connection->winsock_.Ok()) return -1;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return -1;
  // Under Wine this is the host's rule, which otherwise refuses a port for a minute after use.
  BOOL on = TRUE;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  int result = -1;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(listener, 1) == 0) {
    result = 0;
    if (WaitSocket(listener, false, timeoutMs) == 1) {
      SOCKET s = accept(listener, nullptr, nullptr);
      if (s != INVALID_SOCKET) {
        SetNoDelay(s);
        connection->socket_ = s;
        *out = std::move(connection);
        result = 1;
      }
    }
  }
  closesocket(listener);
  return result;
}

int LinkConnection::TakeAnswer(std::uint16_t sequence, int* result, std::string* answer) {
  for (;;) {
    WireHeader header;
    auto bytes = reinterpret_cast<const unsigned char*>(inbox_.data());
    WireParse parse = WireParseFrame(bytes, inbox_.size(), &header);
    if (parse == WireParse::Incomplete) return 0;
    if (parse == WireParse::Broken) return -1;
    std::size_t size = kWireHeaderSize + header.length;
    if (header.sequence == sequence) {
      *result = ResultOf(header.kind);
      if (answer) answer->assign(inbox_, kWireHeaderSize, header.length);
      inbox_.erase(0, size);
      return 1;
    }
    inbox_.erase(0, size);  // the late answer to an attempt that timed out
  }
}

int LinkConnection::Exchange(unsigned char kind, const void* payload, std::size_t length,
                             int timeoutMs, std::string* answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return -5;
  if (socket_ == INVALID_SOCKET && !Reconnect(timeoutMs)) {
    lost_ = true;
    return -5;
  }
  const std::uint16_t sequence = ++sequence_;
  const std::string frame = WireMakeFrame(kind, sequence, payload, length);
  const DWORD allowed = static_cast<DWORD>(timeoutMs);
  const ULONGLONG deadline = GetTickCount64() + allowed;

  // A scale that stops reading must not hold the caller past the deadline either.
  SetTimeout(socket_, SO_SNDTIMEO, allowed, &sendTimeout_);
  for (std::size_t sent = 0; sent < frame.size();) {
    int n = send(socket_, frame.data() + sent, static_cast<int>(frame.size() - sent), 0);
    if (n == SOCKET_ERROR) {
      lost_ = true;
      return IsReset(WSAGetLastError()) ? -3 : -5;
    }
    sent += static_cast<std::size_t>(n);
  }

  for (;;) {
    int result = 0;
    int taken = TakeAnswer(sequence, &result, answer);
    if (taken < 0 || (taken > 0 && result == -3)) {
      lost_ = true;
      return -3;
    }
    if (taken > 0) return result;

    ULONGLONG now = GetTickCount64();
    if (now >= deadline) return -1;
    // The whole time allowed, unless a slow send, a late answer or part of a frame used some of
    // it: then only what is left (the usual exchange sets nothing here).
    DWORD left = static_cast<DWORD>(deadline - now);
    SetTimeout(socket_, SO_RCVTIMEO, left + kTimeoutSlackMs >= allowed ? allowed : left,
               &receiveTimeout_);
    char buffer[2048];
    int n = recv(socket_, buffer, sizeof buffer, 0);
    if (n == 0) {
      lost_ = true;
      return -4;
    }
    if (n == SOCKET_ERROR) {
      int error = WSAGetLastError();
      if (error == WSAETIMEDOUT) {
        CloseAfterTimeout();
        return -1;
      }
      lost_ = true;
      return IsReset(error) ? -3 : -4;
    }
    inbox_.append(buffer, static_cast<std::size_t>(n));
  }
}
