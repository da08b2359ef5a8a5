// One TCP connection of the link library to a scale, and the request/answer exchange over it
// (frames of wirox/wire_protocol.h). The entry points keep these in a HandleTable.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

enum class LinkRole { Client, Server };

// Holds one Winsock start-up for as long as it lives; Winsock counts them, so every connection
// keeps the stack up by itself and the last one to go takes it down.
class WinsockUse {
 public:
  WinsockUse();
  ~WinsockUse();
  WinsockUse(const WinsockUse&) = delete;
  WinsockUse& operator=(const WinsockUse&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

class LinkConnection {
 public:
  explicit LinkConnection(LinkRole role) : role_(role) {}
  ~LinkConnection();  // closes the socket
  LinkConnection(const LinkConnection&) = delete;
  LinkConnection& operator=(const LinkConnection&) = delete;

  LinkRole Role() const { return role_; }

  // Sends one request and waits at most `timeoutMs` for its answer. Returns the results of
  // wirox.h (1, 0, -1, -2, -3, -4, -5, -6); on 1 `*answer` holds the answer's payload. After -3,
  // -4 or -5 the connection is lost and every later exchange gives -5. A receive that ends by
  // its timeout (-1) leaves a socket whose state Windows leaves undefined: it is closed, and the
  // next exchange of a client connection connects to the same address again first (within
  // `timeoutMs`; -5 and lost when that fails); of a server connection it gives -5. Calls on one
  // connection from several threads take turns.
  int Exchange(unsigned char kind, const void* payload, std::size_t length, int timeoutMs,
               std::string* answer);

  // Wakes a thread blocked in Exchange, which then sees the connection lost; a later exchange
  // does not connect again. Only an exchange, under socketMutex_, or the destructor closes the
  // socket, so it is never reused under a waiting thread.
  void Shutdown();

 private:
  friend int LinkConnect(const char*, int, int, std::shared_ptr<LinkConnection>*);
  friend int LinkAcceptOne(const char*, int, int, std::shared_ptr<LinkConnection>*);

  // Answer to request `sequence` if the inbox holds it: 1 when found (result in *result),
  // 0 when more bytes are needed, -1 when the bytes are not frames.
  int TakeAnswer(std::uint16_t sequence, int* result, std::string* answer);

  // After a receive timed out: the socket closed, what it held forgotten.
  void CloseAfterTimeout();
  // A new socket to the address of the first connect; false when it cannot be had in time.
  bool Reconnect(int timeoutMs);

  WinsockUse winsock_;
  LinkRole role_;
  SOCKET socket_ = INVALID_SOCKET;  // INVALID_SOCKET after a receive timed out
  sockaddr_in address_{};           // a client's peer, for connecting again
  std::mutex socketMutex_;          // socket_ changes and Shutdown
  bool shutDown_ = false;
  std::mutex mutex_;       // one exchange at a time
  std::uint16_t sequence_ = 0;
  std::string inbox_;      // received bytes not yet taken as answers
  bool lost_ = false;
  // The socket's SO_SNDTIMEO and SO_RCVTIMEO as last set, in ms (0: the system's default, none).
  DWORD sendTimeout_ = 0;
  DWORD receiveTimeout_ = 0;
  // A receive may wait this much past the deadline rather than set its timeout again.
  static const DWORD kTimeoutSlackMs = 20;
};

// Connects to `ip`:`port` within `timeoutMs`. Returns 1 and sets `*out`; 0 refused, -1 no
// answer in time, -2 invalid address or port, -3 no socket.
int LinkConnect(const char* ip, int port, int timeoutMs, std::shared_ptr<LinkConnection>* out);

// Listens on `ip`:`port` until one peer connects or `timeoutMs` passes, then stops listening.
// Returns 1 and sets `*out`; 0 nobody came, -1 cannot listen there, -2 invalid address or port.
int LinkAcceptOne(const char* ip, int port, int timeoutMs, std::shared_ptr<LinkConnection>* out);
