// The scale simulator as an object: any number of scales, each listening on its own address and
// ports, served by one thread that waits on every socket at once. The native scalesim program and
// Windows tests (in their own process) use it the same way:
//
//   SimServer sim;
//   std::string error;
//   ASSERT_TRUE(sim.Start({"127.0.2.1:3000", "127.0.2.2:3000:nak=2"}, &error)) << error;
//   ... run the client ...
//   EXPECT_EQ(sim.Accepted(1).size(), 3u);   // the 130-byte registers scale 1 accepted, in order
//   sim.Stop();                               // or let the destructor stop it
//
// Scales are numbered in the order given, from 0. Answers follow wirox/wire_protocol.h; faults
// and counting are described in scale_setup.h and scale_behaviour.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scalesim/scale_setup.h"

class SimServer {
 public:
  SimServer();
  ~SimServer();  // stops the server
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  // With a folder set before Start, every accepted register is also appended to
  // "<dir>/<ip>_<port>.hex" (the scale's first port).
  void SetRecordDir(const std::string& dir);

  // Listens for every scale and starts serving on a thread of its own. Returns true once every
  // listener is up; false, with the reason in `*error`, when a text does not parse or an address
  // cannot be listened on (then nothing runs). A server is started once.
  bool Start(const std::vector<std::string>& scales, std::string* error = nullptr);
  bool StartSetups(const std::vector<ScaleSetup>& scales, std::string* error = nullptr);

  // Closes every listener and connection and ends the thread. Safe to call twice.
  void Stop();

  std::size_t ScaleCount() const;

  // The actual port of a scale (its first port; useful with port 0), or 0 for no such scale.
  int Port(std::size_t scale) const;

  // The registers a scale accepted, 130 bytes each, in the order it accepted them.
  std::vector<std::string> Accepted(std::size_t scale) const;
  // The same by address and (first) port; empty when there is no such scale.
  std::vector<std::string> Accepted(const std::string& ip, int port) const;

  // Registers a scale counted (accepted or not, repeats once), and connections it accepted.
  int Counted(std::size_t scale) const;
  int Connections(std::size_t scale) const;

  // Seconds since the last connection or received byte (since Start when there was none).
  double IdleSeconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
