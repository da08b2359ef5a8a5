// The frames between our link library and a scale. Both ends (wirox.dll and scalesim) include
// this one header, so the format has a single definition.
//
// Every frame is an 8-byte header followed by its payload:
//   bytes 0-1  'W' 'X'                    start of a frame; anything else means the stream is lost
//   byte  2    kind                       one of WireKind
//   byte  3    0                          reserved
//   bytes 4-5  sequence, big-endian       the client numbers its requests; an answer echoes it,
//                                         so a late answer to an attempt that timed out is known
//   bytes 6-7  payload length, big-endian at most kWireMaxPayload
//
// Requests (client to scale):
//   Store  payload: one register (the scale takes exactly kWireRegisterSize bytes)
//   Read   payload: 4-byte big-endian position, 1-based, of a register the scale accepted
// Answers (scale to client), one per request, in request order:
//   Accepted   Store: empty payload; Read: the register
//   Refused    the scale did not take this attempt; the same request may be repeated
//   Malformed  the request is wrong (length, kind); repeating it cannot help
//   Unknown    the scale has no such record (Read beyond what it holds, or a record it rejects)
// A scale that receives bytes that are not a frame closes the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum WireKind : unsigned char {
  kWireStore = 'S',
  kWireRead = 'R',
  kWireAccepted = 'A',
  kWireRefused = 'N',
  kWireMalformed = 'M',
  kWireUnknown = 'U',
};

enum : std::size_t {
  kWireHeaderSize = 8,
  kWireMaxPayload = 1024,
  kWireRegisterSize = 130,
};

struct WireHeader {
  unsigned char kind;
  std::uint16_t sequence;
  std::uint16_t length;  // of the payload that follows the header
};

enum class WireParse { Incomplete, Complete, Broken };

// Looks at the start of `size` received bytes. Complete: a whole frame (header and payload) is
// there and `*header` describes it. Incomplete: more bytes are needed. Broken: the bytes are not a
// frame of ours (wrong marker, reserved byte set, payload too long).
inline WireParse WireParseFrame(const unsigned char* data, std::size_t size, WireHeader* header) {
  const unsigned char marker[4] = {'W', 'X', 0, 0};
  for (std::size_t i = 0; i < size && i < 4; ++i)
    if (i != 2 && data[i] != marker[i]) return WireParse::Broken;
  if (size < kWireHeaderSize) return WireParse::Incomplete;
  WireHeader h;
  h.kind = data[2];
  h.sequence = static_cast<std::uint16_t>((data[4] << 8) | data[5]);
  h.length = static_cast<std::uint16_t>((data[6] << 8) | data[7]);
  if (h.length > kWireMaxPayload) return WireParse::Broken;
  if (size < kWireHeaderSize + h.length) return WireParse::Incomplete;
  *header = h;
  return WireParse::Complete;
}

// One whole frame, ready to be written in a single send. `length` above kWireMaxPayload is cut.
inline std::string WireMakeFrame(unsigned char kind, std::uint16_t sequence, const void* payload,
                                 std::size_t length) {
  if (length > kWireMaxPayload) length = kWireMaxPayload;
  std::string frame(kWireHeaderSize, '\0');
  frame[0] = 'W';
  frame[1] = 'X';
  frame[2] = static_cast<char>(kind);
  frame[4] = static_cast<char>(sequence >> 8);
  frame[5] = static_cast<char>(sequence & 0xff);
  frame[6] = static_cast<char>(length >> 8);
  frame[7] = static_cast<char>(length & 0xff);
  if (length) frame.append(static_cast<const char*>(payload), length);
  return frame;
}

// The payload of a Read request and how the scale reads it back.
inline std::string WireMakePosition(std::uint32_t position) {
  std::string p(4, '\0');
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((position >> (24 - 8 * i)) & 0xff);
  return p;
}

inline std::uint32_t WireReadPosition(const unsigned char* payload) {
  return (std::uint32_t(payload[0]) << 24) | (std::uint32_t(payload[1]) << 16) |
         (std::uint32_t(payload[2]) << 8) | std::uint32_t(payload[3]);
}
