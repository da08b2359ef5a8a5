// POSIX implementation of the simulator tests' client.
#include "tests/scalesim/sim_test_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "wirox/wire_protocol.h"

const char* ReplyName(Reply r) {
  switch (r) {
    case Reply::Accepted: return "Accepted";
    case Reply::Refused: return "Refused";
    case Reply::Malformed: return "Malformed";
    case Reply::Unknown: return "Unknown";
    case Reply::Timeout: return "Timeout";
    case Reply::Closed: return "Closed";
  }
  return "?";
}

std::string RegisterOf(char c) { return std::string(kWireRegisterSize, c); }

SimTestClient::~SimTestClient() { Close(); }

// May be called repeatedly. Emptying the inbox keeps half a frame of the old connection from being
// parsed as the start of the next one's answers; the sequence number goes on.
void SimTestClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  inbox_.clear();
}

bool SimTestClient::Connect(const std::string& ip, int port) {
  Close();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) return false;
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    Close();
    return false;
  }
  return true;
}

bool SimTestClient::SendRaw(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // One send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing to a
    // connection the simulator has closed would raise SIGPIPE and end the test program.
    ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

Reply SimTestClient::Store(const std::string& data, int timeoutMs) {
  // The first request gets 1, and after 65535 the number wraps to 0.
  std::uint16_t sequence = ++sequence_;
  if (!SendRaw(WireMakeFrame(kWireStore, sequence, data.data(), data.size()))) return Reply::Closed;
  return Await(sequence, nullptr, timeoutMs);
}

Reply SimTestClient::Read(std::uint32_t position, std::string* data, int timeoutMs) {
  std::uint16_t sequence = ++sequence_;
  std::string p = WireMakePosition(position);
  if (!SendRaw(WireMakeFrame(kWireRead, sequence, p.data(), p.size()))) return Reply::Closed;
  return Await(sequence, data, timeoutMs);
}

Reply SimTestClient::Await(std::uint16_t sequence, std::string* payload, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    WireHeader h;
    auto bytes = reinterpret_cast<const unsigned char*>(inbox_.data());
    // Buffered bytes are parsed before the socket is read, because one recv can bring several
    // frames and the wanted answer may already be here.
    WireParse parse = WireParseFrame(bytes, inbox_.size(), &h);
    if (parse == WireParse::Broken) return Reply::Closed;
    if (parse == WireParse::Complete) {
      std::string body = inbox_.substr(kWireHeaderSize, h.length);
      inbox_.erase(0, kWireHeaderSize + h.length);
      // An answer to another request, such as a late one to a Store that timed out, is dropped,
      // and the deadline stays as it was.
      if (h.sequence != sequence) continue;
      if (payload) *payload = body;
      switch (h.kind) {
        case kWireAccepted: return Reply::Accepted;
        case kWireRefused: return Reply::Refused;
        case kWireMalformed: return Reply::Malformed;
        case kWireUnknown: return Reply::Unknown;
        default: return Reply::Closed;
      }
    }
    // Worked out anew on each pass, so answers in many pieces cannot stretch the wait. Less than 1
    // ms left is cut to 0 and counts as Timeout.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Reply::Timeout;
    pollfd p{fd_, POLLIN, 0};
    // Only 0 means that the time ran out; after a hang-up or an error, recv below reports the end
    // as Closed.
    if (poll(&p, 1, static_cast<int>(left.count())) == 0) return Reply::Timeout;
    char buffer[2048];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return Reply::Closed;
    inbox_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool SimTestClient::WaitClosed(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) == 0) return false;
    char buffer[2048];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    // Received data is discarded, so answers sent before the close do not matter. An orderly end
    // (0) and a reset (negative) both count as closed.
    if (n <= 0) return true;
  }
}

std::size_t SimTestClient::Flood(const std::string& bytes, std::size_t most, int stallMs) {
  std::size_t sent = 0, at = 0;
  while (sent < most) {
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, stallMs) <= 0) break;
    // MSG_DONTWAIT is needed because poll promises only some room: a blocking send of the whole
    // rest could hang where the stall timeout cannot end it.
    ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
    // Continues where the last send stopped, so repeated frames stay whole: with 10 bytes of which
    // 7 were taken, the next send starts at 7, and after 3 more at 0.
    at = (at + static_cast<std::size_t>(n)) % bytes.size();
  }
  return sent;
}
