// The seven entry points of wirox.dll. Each one checks its arguments, runs its call on a
// connection from the handle table, writes its log line, and catches everything: no exception
// leaves the library.
#define WIROX_BUILDING
#include "wirox/wirox.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "wirox/handle_table.h"
#include "wirox/link_connection_win32.h"
#include "wirox/link_log_win32.h"
#include "wirox/wire_protocol.h"

namespace {

// The library's one piece of state: every open connection by its handle. It is never destroyed:
// destroying it at unload would close sockets under the loader lock, which Winsock forbids. A
// host that unloads the library with connections still open leaves them to the end of its process.
HandleTable<LinkConnection>& Connections() {
  static HandleTable<LinkConnection>* table = new HandleTable<LinkConnection>;
  return *table;
}

int TimeoutMs(int timeoutSeconds) {
  if (timeoutSeconds < 1) timeoutSeconds = 3;
  if (timeoutSeconds > 60) timeoutSeconds = 60;
  return timeoutSeconds * 1000;
}

std::string Describe(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Describe(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Whether calls with `logsPath` write a log line; without one, no line is even formatted.
bool Logging(const wchar_t* logsPath) { return logsPath && logsPath[0]; }

void Log(const wchar_t* logsPath, const std::string& what, int result) {
  AppendLogLine(logsPath, what + " -> " + std::to_string(result));
}

int Open(LinkRole role, const char* ip, int port, int timeoutSeconds) {
  std::shared_ptr<LinkConnection> connection;
  const int timeoutMs = TimeoutMs(timeoutSeconds);
  int r = role == LinkRole::Client ? LinkConnect(ip, port, timeoutMs, &connection)
                                   : LinkAcceptOne(ip, port, timeoutMs, &connection);
  if (r != 1) return r;
  int handle = Connections().Add(connection);
  return handle > 0 ? handle : -3;
}

int Close(LinkRole role, int handle) {
  auto connection = Connections().Find(handle);
  if (!connection || connection->Role() != role) return 0;
  connection = Connections().Remove(handle);
  if (!connection) return 0;  // another thread closed it first
  connection->Shutdown();     // a thread waiting on it wakes; the last owner closes the socket
  return 1;
}

// One exchange on `handle`; a connection found lost is taken out of the table at once.
int Exchange(int handle, unsigned char kind, const void* payload, std::size_t length,
             int timeoutSeconds, std::string* answer) {
  auto connection = Connections().Find(handle);
  if (!connection) return -5;
  int r = connection->Exchange(kind, payload, length, TimeoutMs(timeoutSeconds), answer);
  if (r == -3 || r == -4 || r == -5) Connections().Remove(handle);
  return r;
}

std::string Address(const char* ip, int port) {
  return Describe("%.40s:%d", ip ? ip : "(null)", port);
}

}  // namespace

extern "C" {

int __cdecl ClientConnectEx2(const char* ip, int port, const wchar_t* logsPath, int k) {
  int r = -3;
  try {
    r = Open(LinkRole::Client, ip, port, k);
    if (Logging(logsPath)) Log(logsPath, "ClientConnectEx2 " + Address(ip, port), r);
  } catch (...) {
  }
  return r;
}

int __cdecl ClientCloseEx2(int connection, const wchar_t* logsPath) {
  int r = 0;
  try {
    r = Close(LinkRole::Client, connection);
    if (Logging(logsPath)) Log(logsPath, Describe("ClientCloseEx2 connection=%d", connection), r);
  } catch (...) {
  }
  return r;
}

int __cdecl ServerConnectEx2(const char* ip, int port, const wchar_t* logsPath, int k) {
  int r = -1;
  try {
    r = Open(LinkRole::Server, ip, port, k);
    if (Logging(logsPath)) Log(logsPath, "ServerConnectEx2 " + Address(ip, port), r);
  } catch (...) {
  }
  return r;
}

int __cdecl ServerCloseEx2(int connection, const wchar_t* logsPath) {
  int r = 0;
  try {
    r = Close(LinkRole::Server, connection);
    if (Logging(logsPath)) Log(logsPath, Describe("ServerCloseEx2 connection=%d", connection), r);
  } catch (...) {
  }
  return r;
}

int __cdecl SendRegisterEx2(int connection, const char* data, int length,
                            const wchar_t* logsPath, int k) {
  int r = -5;
  try {
    if (!data || length < 1 || static_cast<std::size_t>(length) > kWireMaxPayload)
      r = -2;
    else
      r = Exchange(connection, kWireStore, data, static_cast<std::size_t>(length), k, nullptr);
    if (Logging(logsPath))
      Log(logsPath, Describe("SendRegisterEx2 connection=%d length=%d", connection, length), r);
  } catch (...) {
  }
  return r;
}

int __cdecl ReadRegisterEx2(int connection, int position, char* data, int capacity,
                            const wchar_t* logsPath, int k) {
  int r = -5;
  try {
    if (position < 1 || !data || capacity < static_cast<int>(kWireRegisterSize)) {
      r = -2;
    } else {
      std::string request = WireMakePosition(static_cast<std::uint32_t>(position));
      std::string answer;
      r = Exchange(connection, kWireRead, request.data(), request.size(), k, &answer);
      if (r == 1) {
        if (answer.size() > static_cast<std::size_t>(capacity)) answer.resize(capacity);
        answer.copy(data, answer.size());
      }
    }
    if (Logging(logsPath))
      Log(logsPath, Describe("ReadRegisterEx2 connection=%d position=%d", connection, position), r);
  } catch (...) {
  }
  return r;
}

#ifndef WIROX_NO_SAVELOG
int __cdecl SaveLog(const wchar_t* logsPath, const char* text) {
  try {
    if (!text) return -2;
    std::string line = std::string("SaveLog ") + text;
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    return AppendLogLine(logsPath, line) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
#endif

}  // extern "C"
