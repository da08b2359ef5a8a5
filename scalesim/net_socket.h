// The few socket calls the simulator makes, with one set of names for both platforms:
// net_socket_posix.cpp natively, net_socket_win32.cpp (Winsock) in the Windows build. Every
// socket is non-blocking; the server waits on many at once with a NetPoller (net_poller.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

typedef std::intptr_t NetSocket;
const NetSocket kNoSocket = -1;

// Starts and stops the platform's socket layer (counted: every NetStart wants one NetStop).
bool NetStart();
void NetStop();

// A non-blocking listener on `ip`:`port` (port 0: any free port), or kNoSocket with `*error`.
NetSocket NetListen(const std::string& ip, int port, std::string* error);

// The port a socket is bound to, or 0.
int NetLocalPort(NetSocket s);

// A new non-blocking connection from `listener`, or kNoSocket when none is waiting.
NetSocket NetAccept(NetSocket listener);

enum : long { kNetWouldBlock = -1, kNetFailed = -2 };

// Bytes read (> 0), 0 when the peer closed, kNetWouldBlock or kNetFailed.
long NetReceive(NetSocket s, void* buffer, std::size_t size);

// Bytes written (>= 0), kNetWouldBlock or kNetFailed. Never raises a signal.
long NetSend(NetSocket s, const void* data, std::size_t size);

void NetClose(NetSocket s);
