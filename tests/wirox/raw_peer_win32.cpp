// Plain blocking Winsock for the scripted peer; see raw_peer_win32.h.
#include "tests/wirox/raw_peer_win32.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>

#include "wirox/wire_protocol.h"

namespace {

// Plays one PeerAction over one TCP connection on a background thread. Listen binds on the
// caller's thread and leaves the accept to the new one, while Dial does all its connecting there;
// both hand the socket to Perform and keep its result in done_. That field has no lock, so it may
// be read only after the join in Done. Call Done before reusing a peer, because assigning over a
// joinable std::thread ends the program.
sockaddr_in Address(const std::string& ip, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
  return a;
}

// Reads one whole request frame; false when the connection ended first.
bool ReadRequest(SOCKET s, WireHeader* header) {
  std::string inbox;
  for (;;) {
    // Taken afresh on each pass, since append may move the buffer. TCP can split a frame anywhere,
    // so the whole inbox is parsed again until it is complete.
    auto bytes = reinterpret_cast<const unsigned char*>(inbox.data());
    WireParse parse = WireParseFrame(bytes, inbox.size(), header);
    if (parse == WireParse::Complete) return true;
    if (parse == WireParse::Broken) return false;
    char buffer[2048];
    int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    inbox.append(buffer, n);
  }
}

// True when the script was carried through. The caller closes the socket, and for both reset
// actions that close is what resets the connection.
bool Perform(SOCKET s, PeerAction action) {
  if (action == PeerAction::ResetAtOnce) {
    linger hard = {1, 0};  // the close then resets instead of saying goodbye
    return setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard) == 0;
  }
  if (action == PeerAction::Reset) {
    // Closing with the request's payload still unread makes the system reset the connection
    // (a zero linger does not under Wine, which closes gracefully anyway).
    char header[kWireHeaderSize];
    // MSG_PEEK waits for the first bytes but leaves them queued, so even the header stays unread
    // at the close.
    return recv(s, header, sizeof header, MSG_PEEK) > 0;
  }
  WireHeader request;
  if (!ReadRequest(s, &request)) return false;
  switch (action) {
    case PeerAction::ResetAtOnce:
    case PeerAction::Reset:
      return true;
    case PeerAction::Garbage:
      return send(s, "NOT A FRAME AT ALL", 18, 0) == 18;
    case PeerAction::Accept: {
      std::string answer = WireMakeFrame(kWireAccepted, request.sequence, "", 0);
      if (send(s, answer.data(), static_cast<int>(answer.size()), 0) != static_cast<int>(answer.size()))
        return false;
      char buffer[64];
      // Holds the connection open until the other side closes or fails, so a test must close its
      // end before it calls Done.
      while (recv(s, buffer, sizeof buffer, 0) > 0) {
      }
      return true;
    }
  }
  return false;
}

}  // namespace

RawPeer::~RawPeer() {
  if (thread_.joinable()) thread_.join();
}

bool RawPeer::Done() {
  if (thread_.joinable()) thread_.join();
  return done_;
}

// Listening starts before the thread does, so a caller may connect as soon as this returns true;
// the connection waits in the backlog until accept runs.
bool RawPeer::Listen(const std::string& ip, int port, PeerAction action) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  BOOL on = TRUE;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  sockaddr_in a = Address(ip, port);
  if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0) {
    closesocket(listener);
    WSACleanup();
    return false;
  }
  thread_ = std::thread([this, listener, action] {
    SOCKET s = accept(listener, nullptr, nullptr);
    // One connection is all the script takes, so the listener goes before the action starts.
    closesocket(listener);
    if (s != INVALID_SOCKET) {
      done_ = Perform(s, action);
      closesocket(s);
    }
    WSACleanup();
  });
  return true;
}

void RawPeer::Dial(const std::string& ip, int port, PeerAction action, int timeoutMs) {
  thread_ = std::thread([this, ip, port, action, timeoutMs] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    // Checked only between attempts: a connect already under way is not cut short and may run past
    // the deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      sockaddr_in a = Address(ip, port);
      if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        done_ = Perform(s, action);
        closesocket(s);
        break;
      }
      closesocket(s);
      Sleep(20);
    }
    WSACleanup();
  });
}
