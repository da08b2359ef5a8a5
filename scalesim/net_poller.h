// Waits on many of the simulator's sockets at once. Natively this is epoll, whose cost per wait
// grows with the sockets that are ready, not with all that are watched, so hundreds of scales
// cost no more per answer than one; on Windows (tests only, a few sockets) it is WSAPoll over the
// watched set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scalesim/net_socket.h"

struct NetEvent {
  std::uint64_t token;  // as given to Watch
  // Data, a new connection, or the peer's close. A hang-up is reported so even for a socket not
  // watched for reading: reading it then finds the close.
  bool readable;
  bool writable;
  bool failed;  // an error on the socket
};

class NetPoller {
 public:
  NetPoller();
  ~NetPoller();
  NetPoller(const NetPoller&) = delete;
  NetPoller& operator=(const NetPoller&) = delete;

  bool Ok() const;

  // Watches `s` (anew, or with changed interest) for reading and for writing; its events carry
  // `token`. A socket watched for neither still reports a hang-up or an error. False when the
  // system refuses.
  bool Watch(NetSocket s, std::uint64_t token, bool read, bool write);

  // Stops watching `s`; call before closing it.
  void Forget(NetSocket s);

  // Waits at most `timeoutMs` and replaces `*events` with what is ready (nothing on a timeout).
  // False on an error of the wait itself.
  bool Wait(int timeoutMs, std::vector<NetEvent>* events);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
