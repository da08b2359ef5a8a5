// A scripted peer for what the simulator never does on purpose: resetting a connection,
// answering bytes that are not frames, and dialling in to the library's ServerConnectEx2.
#pragma once

#include <string>
#include <thread>

enum class PeerAction {
  ResetAtOnce,  // reset the connection as soon as it is accepted, before any request
  Reset,    // wait for a request, then close with it unread, which resets the connection
  Garbage,  // read one request, then answer bytes that are not a frame
  Accept,   // read one request, answer Accepted, and wait for the other side to close
};

class RawPeer {
 public:
  RawPeer() = default;
  ~RawPeer();  // waits for the peer's thread
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // Listens on `ip`:`port` for one connection and does `action` on it. False when it cannot
  // listen; once it returns true the address is listening.
  bool Listen(const std::string& ip, int port, PeerAction action);

  // Dials `ip`:`port` (retrying until it is listened on, for at most `timeoutMs`) and does
  // `action` on the connection.
  void Dial(const std::string& ip, int port, PeerAction action, int timeoutMs);

  // Whether the peer got through its script (a whole request read, its answer written).
  bool Done();

 private:
  std::thread thread_;
  bool done_ = false;
};
