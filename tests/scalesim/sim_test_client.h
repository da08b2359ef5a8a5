// A bare POSIX client for the simulator's tests: it speaks the wire frames itself (or sends raw
// bytes), so the tests see exactly what the simulator answers, without wirox.dll in between.
#pragma once

#include <cstdint>
#include <string>

// What came back for one request.
enum class Reply { Accepted, Refused, Malformed, Unknown, Timeout, Closed };

const char* ReplyName(Reply r);

class SimTestClient {
 public:
  SimTestClient() = default;
  ~SimTestClient();
  SimTestClient(const SimTestClient&) = delete;
  SimTestClient& operator=(const SimTestClient&) = delete;

  // True when connected; false when refused (or the address is wrong).
  bool Connect(const std::string& ip, int port);
  void Close();

  bool SendRaw(const std::string& bytes);

  // One Store or Read request with the next sequence number, then waits for its answer.
  Reply Store(const std::string& data, int timeoutMs = 3000);
  Reply Read(std::uint32_t position, std::string* data, int timeoutMs = 3000);

  // Waits until the simulator closes the connection; false when it is still open after the time.
  bool WaitClosed(int timeoutMs);

  // Sends `bytes` again and again, reading nothing, until `most` bytes are sent or the connection
  // has taken nothing for `stallMs`. Returns the bytes sent.
  std::size_t Flood(const std::string& bytes, std::size_t most, int stallMs);

  // Waits for the answer to request `sequence`, skipping answers to others.
  Reply Await(std::uint16_t sequence, std::string* payload, int timeoutMs);

 private:
  int fd_ = -1;
  std::uint16_t sequence_ = 0;
  std::string inbox_;
};

// A 130-byte register of one repeated character, easy to tell apart in a test.
std::string RegisterOf(char c);
