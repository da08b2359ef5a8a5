/* wirox.dll: our scale communication library. It talks to a scale over TCP with the frames of
 * wirox/wire_protocol.h. Every entry point is cdecl, exported by its plain name, returns a 32-bit
 * int, never throws, and may be called from many threads at once.
 *
 * Common arguments
 *   logsPath  a folder (wide text). When it is not null and not empty, every call appends one
 *             line to "<logsPath>\wirox.log":  "YYYY-MM-DD HH:MM:SS.mmm <entry point> <what> -> <result>".
 *             The folder is not created; when the file cannot be written the line is dropped and
 *             the call goes on unchanged.
 *   k         the timeout in whole seconds: how long a connect may take and how long a call waits
 *             for the scale's answer. Values below 1 mean 3; values above 60 mean 60.
 *
 * Results of the calls that talk to a scale (SendRegisterEx2, ReadRegisterEx2)
 *    1  the scale accepted the register (Read: and sent it back)
 *    0  the scale refused this attempt (a later attempt may succeed)
 *   -1  no answer within k seconds. The connection is closed (Windows leaves a socket whose
 *       receive timed out in an undefined state) but its handle stays valid: the next call on a
 *       ClientConnectEx2 handle connects to the same address again first, within k seconds, and
 *       gives -5 when that fails; on a ServerConnectEx2 handle it gives -5
 *   -2  the request is malformed: bad arguments, or the scale answered Malformed
 *   -3  the connection was reset, or the scale's bytes broke the framing; it is closed here
 *   -4  the scale closed the connection while the answer was awaited; it is closed here (a
 *       reset that the system reports as an end of stream, as Wine does, also gives -4)
 *   -5  the request could not be written, or `connection` is not an open connection
 *   -6  the scale has no such record (it answered Unknown)
 * A connection lost with -3, -4 or -5 is closed and its handle released at once, so a caller
 * that reconnects without closing the old handle leaks nothing.
 */
#pragma once

#include "wirox/wirox_results.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(WIROX_BUILDING)
#define WIROX_API __declspec(dllexport)
#else
#define WIROX_API
#endif

/* Connects to the scale at `ip` (dotted IPv4) and `port`, waiting at most k seconds.
 * Returns a connection handle greater than 0; 0 when the scale refused the connection; -1 when
 * nothing answered within k seconds; -2 when `ip` or `port` (1..65535) is invalid; -3 when no
 * socket could be made. */
WIROX_API int __cdecl ClientConnectEx2(const char* ip, int port, const wchar_t* logsPath, int k);

/* Closes a connection opened by ClientConnectEx2. Returns 1 when it was open, 0 when `connection`
 * is not an open client connection (already closed, lost, or opened by ServerConnectEx2). */
WIROX_API int __cdecl ClientCloseEx2(int connection, const wchar_t* logsPath);

/* Listens on `ip` and `port` for one scale that dials in, waiting at most k seconds, then stops
 * listening. Returns a connection handle greater than 0 for the scale's connection (use it with
 * SendRegisterEx2 and ReadRegisterEx2, close it with ServerCloseEx2); 0 when no scale dialled in
 * time; -1 when the address cannot be listened on (in use, not local); -2 for invalid arguments. */
WIROX_API int __cdecl ServerConnectEx2(const char* ip, int port, const wchar_t* logsPath, int k);

/* Closes a connection opened by ServerConnectEx2. Returns 1 when it was open, 0 otherwise. */
WIROX_API int __cdecl ServerCloseEx2(int connection, const wchar_t* logsPath);

/* Sends `length` bytes (1..1024; a register is 130) of `data` as one Store request and waits at
 * most k seconds for the answer. Results as in the table above. */
WIROX_API int __cdecl SendRegisterEx2(int connection, const char* data, int length,
                                      const wchar_t* logsPath, int k);

/* Reads back the `position`-th register (1-based, in the order the scale accepted them) into
 * `data`, which holds `capacity` bytes (at least 130). On 1 the register's bytes fill the start of
 * `data`; on -6 the scale holds fewer registers; -2 when `position` < 1, `data` is null or
 * `capacity` < 130. Other results as in the table above. */
WIROX_API int __cdecl ReadRegisterEx2(int connection, int position, char* data, int capacity,
                                      const wchar_t* logsPath, int k);

#ifndef WIROX_NO_SAVELOG
/* Appends `text` as one line (line ends in it become spaces) to "<logsPath>\wirox.log".
 * Returns 1 when written, 0 when `logsPath` is null or empty or the file cannot be written,
 * -2 when `text` is null. */
WIROX_API int __cdecl SaveLog(const wchar_t* logsPath, const char* text);
#endif


/* The entry points' types, for a caller that binds the library at run time. */
typedef int(__cdecl* WiroxConnectFn)(const char* ip, int port, const wchar_t* logsPath, int k);
typedef int(__cdecl* WiroxCloseFn)(int connection, const wchar_t* logsPath);
typedef int(__cdecl* WiroxSendRegisterFn)(int connection, const char* data, int length,
                                          const wchar_t* logsPath, int k);
typedef int(__cdecl* WiroxReadRegisterFn)(int connection, int position, char* data, int capacity,
                                          const wchar_t* logsPath, int k);
typedef int(__cdecl* WiroxSaveLogFn)(const wchar_t* logsPath, const char* text);

#ifdef __cplusplus
}
#endif
