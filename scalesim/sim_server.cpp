// One thread serves every simulated scale: it waits on all listeners and connections at once
// (net_poller.h), reads frames into a per-connection inbox, queues answers with their due time
// (delay=MS) and writes them when the socket takes them. Its work per wake-up follows the sockets
// that are ready and the answers that fall due, not the number of scales. A client that
// misbehaves only ever loses its own connection; one that sends without reading its answers is
// no longer read once kMaxPendingBytes of answers wait for it, so what it costs stays bounded.
#include "scalesim/sim_server.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <unordered_map>

#include "scalesim/net_poller.h"
#include "scalesim/net_socket.h"
#include "scalesim/record_file.h"
#include "scalesim/scale_behaviour.h"
#include "wirox/wire_protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

// Longest time the thread sleeps between looks at the stop flag.
const int kPollSliceMs = 25;
// Answers a connection may have waiting (queued or unwritten) before its requests are left
// unread in the socket; its inbox then holds at most one read more.
const std::size_t kMaxPendingBytes = 64 * 1024;
const std::size_t kReadChunk = 4096;
// Bytes taken from one connection per wake-up, so that one busy client cannot starve the others.
const std::size_t kReadTurn = 64 * 1024;

// Listeners are tokens 0 .. listeners-1; connections count up from here and are never reused.
const std::uint64_t kFirstConnectionToken = std::uint64_t(1) << 32;

struct Scale {
  explicit Scale(const ScaleSetup& s) : spec(s), behaviour(s.faults) {}
  ScaleSetup spec;
  ScaleBehaviour behaviour;           // server thread only
  std::vector<NetSocket> listeners;   // kNoSocket once closed (conns=N reached)
  int port = 0;                       // actual first port
  RecordFile record;
  // Read by other threads, under Impl::mutex.
  std::vector<std::string> accepted;
  int counted = 0;
  int connections = 0;
};

struct Answer {
  Clock::time_point due;
  std::string frame;
};

const Clock::time_point kNotScheduled = Clock::time_point::max();

struct Connection {
  NetSocket socket = kNoSocket;
  std::size_t scale = 0;
  std::string inbox;
  std::string outbox;          // bytes of due answers not yet written
  std::deque<Answer> answers;  // answers waiting for their time, due in order
  std::size_t pending = 0;     // bytes in `answers` and `outbox`
  Clock::time_point scheduled = kNotScheduled;  // when its entry in Impl::due falls due
  bool closedByClient = false;
  bool dead = false;
  bool reading = false;        // what the poller watches it for
  bool writing = false;
};

bool Full(const Connection& c) { return c.pending >= kMaxPendingBytes; }

// When a connection's first waiting answer falls due; the earliest on top.
struct DueAt {
  Clock::time_point due;
  std::uint64_t token;
  bool operator>(const DueAt& other) const { return due > other.due; }
};

}  // namespace

struct SimServer::Impl {
  std::string recordDir;
  std::vector<std::unique_ptr<Scale>> scales;
  // Server thread only: what the poller's tokens stand for, and when answers fall due.
  NetPoller poller;
  std::vector<std::pair<std::size_t, std::size_t>> listenerOf;  // token -> scale, listener slot
  std::unordered_map<std::uint64_t, Connection> connections;    // by token
  std::uint64_t nextToken = kFirstConnectionToken;
  std::priority_queue<DueAt, std::vector<DueAt>, std::greater<DueAt>> due;
  mutable std::mutex mutex;             // guards the observable fields of Scale, lastTraffic
  Clock::time_point lastTraffic;
  std::atomic<bool> stop{false};
  std::thread thread;
  bool started = false;
  bool netStarted = false;

  void Run();
  void AcceptAll(std::size_t scaleIndex, NetSocket listener);
  void CloseListeners(Scale& scale);
  void ReadFrom(Connection& c);
  void Serve(Connection& c);
  void HandleFrame(Connection& c, const WireHeader& h, const unsigned char* payload);
  void Queue(Connection& c, unsigned char kind, std::uint16_t sequence, const std::string& payload);
  void Flush(Connection& c, Clock::time_point now);
  void Settle(std::uint64_t token, Connection& c);
  void CloseAll();
  void Touch() {
    std::lock_guard<std::mutex> lock(mutex);
    lastTraffic = Clock::now();
  }
};

void SimServer::Impl::CloseListeners(Scale& scale) {
  for (NetSocket& l : scale.listeners) {
    if (l == kNoSocket) continue;
    poller.Forget(l);
    NetClose(l);
    l = kNoSocket;
  }
}

void SimServer::Impl::AcceptAll(std::size_t scaleIndex, NetSocket listener) {
  Scale& scale = *scales[scaleIndex];
  for (;;) {
    NetSocket s = NetAccept(listener);
    if (s == kNoSocket) return;
    const std::uint64_t token = nextToken++;
    Connection& c = connections[token];
    c.socket = s;
    c.scale = scaleIndex;
    Settle(token, c);  // watched for reading from now on
    int count;
    {
      std::lock_guard<std::mutex> lock(mutex);
      count = ++scale.connections;
      lastTraffic = Clock::now();
    }
    if (scale.spec.maxConnections > 0 && count >= scale.spec.maxConnections) {
      // From now on a connect finds nobody listening, as with a scale that refuses.
      CloseListeners(scale);
      return;
    }
  }
}

void SimServer::Impl::Queue(Connection& c, unsigned char kind, std::uint16_t sequence,
                            const std::string& payload) {
  Scale& scale = *scales[c.scale];
  Answer a;
  a.due = Clock::now() + std::chrono::milliseconds(scale.spec.delayMs);
  a.frame = WireMakeFrame(kind, sequence, payload.data(), payload.size());
  c.pending += a.frame.size();
  c.answers.push_back(std::move(a));
}

void SimServer::Impl::HandleFrame(Connection& c, const WireHeader& h, const unsigned char* payload) {
  Scale& scale = *scales[c.scale];
  std::string bytes(reinterpret_cast<const char*>(payload), h.length);
  if (h.kind == kWireStore) {
    Arrival arrival = scale.behaviour.OnRegister(bytes);
    {
      std::lock_guard<std::mutex> lock(mutex);
      scale.counted = scale.behaviour.Counted();
      if (arrival.verdict == Verdict::Accept) scale.accepted.push_back(bytes);
    }
    switch (arrival.verdict) {
      case Verdict::Accept:
        scale.record.Append(bytes);
        Queue(c, kWireAccepted, h.sequence, "");
        break;
      case Verdict::Refuse: Queue(c, kWireRefused, h.sequence, ""); break;
      case Verdict::Malformed: Queue(c, kWireMalformed, h.sequence, ""); break;
      case Verdict::Unknown: Queue(c, kWireUnknown, h.sequence, ""); break;
      case Verdict::Drop: c.dead = true; break;
      case Verdict::Stall: break;
    }
  } else if (h.kind == kWireRead && h.length == 4) {
    std::uint32_t position = WireReadPosition(payload);
    std::string found;
    bool have = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (position >= 1 && position <= scale.accepted.size()) {
        found = scale.accepted[position - 1];
        have = true;
      }
    }
    Queue(c, have ? kWireAccepted : kWireUnknown, h.sequence, found);
  } else {
    Queue(c, kWireMalformed, h.sequence, "");
  }
}

// Answers the whole frames in the inbox while there is room for their answers; once the client
// has closed, all of them (no more than one read).
void SimServer::Impl::Serve(Connection& c) {
  std::size_t used = 0;
  while (!c.dead && (c.closedByClient || !Full(c))) {
    WireHeader h;
    auto data = reinterpret_cast<const unsigned char*>(c.inbox.data()) + used;
    WireParse parse = WireParseFrame(data, c.inbox.size() - used, &h);
    if (parse == WireParse::Incomplete) break;
    if (parse == WireParse::Broken) {  // not our frames: nothing more on it can be trusted
      c.dead = true;
      break;
    }
    HandleFrame(c, h, data + kWireHeaderSize);
    used += kWireHeaderSize + h.length;
  }
  c.inbox.erase(0, used);
}

void SimServer::Impl::ReadFrom(Connection& c) {
  char buffer[kReadChunk];
  std::size_t turn = 0;
  while (!c.dead && !Full(c) && turn < kReadTurn) {
    long n = NetReceive(c.socket, buffer, sizeof buffer);
    if (n == kNetWouldBlock) break;
    if (n <= 0) {  // closed by the client, or failed; what it sent before still counts
      c.closedByClient = true;
      Serve(c);
      c.dead = true;
      break;
    }
    c.inbox.append(buffer, static_cast<std::size_t>(n));
    turn += static_cast<std::size_t>(n);
    Serve(c);
    // Less than asked for: the socket is most likely drained, and if not, the next wait says so.
    if (static_cast<std::size_t>(n) < sizeof buffer) break;
  }
  Touch();
}

// Moves the answers due by `now` to the outbox and writes what the socket takes; frames held back
// for want of room are served as room is made.
void SimServer::Impl::Flush(Connection& c, Clock::time_point now) {
  for (;;) {
    while (!c.answers.empty() && c.answers.front().due <= now) {
      c.outbox += c.answers.front().frame;
      c.answers.pop_front();
    }
    while (!c.outbox.empty()) {
      long n = NetSend(c.socket, c.outbox.data(), c.outbox.size());
      if (n == kNetWouldBlock) break;
      if (n < 0) {
        c.dead = true;
        return;
      }
      c.outbox.erase(0, static_cast<std::size_t>(n));
      c.pending -= static_cast<std::size_t>(n);
    }
    if (!c.outbox.empty() || Full(c) || c.dead) return;
    const std::size_t held = c.inbox.size();
    Serve(c);
    if (c.inbox.size() == held) return;  // nothing held, or only part of a frame
  }
}

// After anything happened on connection `token`: writes what is due, closes it when it is dead,
// otherwise schedules its next answer and watches it for what it now waits for.
void SimServer::Impl::Settle(std::uint64_t token, Connection& c) {
  if (!c.dead) Flush(c, Clock::now());
  if (c.dead) {
    poller.Forget(c.socket);
    NetClose(c.socket);
    connections.erase(token);
    return;
  }
  if (!c.answers.empty() && c.scheduled != c.answers.front().due) {
    c.scheduled = c.answers.front().due;
    due.push({c.scheduled, token});
  }
  const bool read = !Full(c), write = !c.outbox.empty();
  if (read != c.reading || write != c.writing) {
    if (!poller.Watch(c.socket, token, read, write)) {
      c.dead = true;
      Settle(token, c);
      return;
    }
    c.reading = read;
    c.writing = write;
  }
}

void SimServer::Impl::Run() {
  std::vector<NetEvent> events;
  while (!stop.load()) {
    int timeout = kPollSliceMs;
    if (!due.empty()) {
      auto wait = std::chrono::ceil<std::chrono::milliseconds>(due.top().due - Clock::now());
      if (wait.count() < timeout) timeout = wait.count() < 0 ? 0 : static_cast<int>(wait.count());
    }
    if (!poller.Wait(timeout, &events))
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));

    for (const NetEvent& e : events) {
      if (e.token < kFirstConnectionToken) {
        // A listener closed by conns=N earlier in this round is not asked again.
        auto [scale, slot] = listenerOf[e.token];
        NetSocket l = scales[scale]->listeners[slot];
        if (l != kNoSocket) AcceptAll(scale, l);
        continue;
      }
      auto found = connections.find(e.token);
      if (found == connections.end()) continue;  // closed earlier in this round
      Connection& c = found->second;
      // Readable while not watched for reading: the client hung up.
      if (e.failed || (e.readable && !c.reading)) c.dead = true;
      if (!c.dead && e.readable) ReadFrom(c);
      Settle(e.token, c);
    }

    const Clock::time_point now = Clock::now();
    while (!due.empty() && due.top().due <= now) {
      DueAt next = due.top();
      due.pop();
      auto found = connections.find(next.token);
      if (found == connections.end() || found->second.scheduled != next.due) continue;  // stale
      found->second.scheduled = kNotScheduled;
      Settle(next.token, found->second);
    }
  }
}

void SimServer::Impl::CloseAll() {
  for (auto& entry : connections) {
    poller.Forget(entry.second.socket);
    NetClose(entry.second.socket);
  }
  connections.clear();
  for (auto& scale : scales) CloseListeners(*scale);
}

SimServer::SimServer() : impl_(new Impl) {}

SimServer::~SimServer() { Stop(); }

void SimServer::SetRecordDir(const std::string& dir) { impl_->recordDir = dir; }

bool SimServer::Start(const std::vector<std::string>& texts, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::vector<ScaleSetup> specs;
  for (const std::string& text : texts) {
    ScaleSetup spec;
    if (!ParseScaleSetup(text, &spec, error)) return false;
    specs.push_back(std::move(spec));
  }
  return StartSetups(specs, error);
}

bool SimServer::StartSetups(const std::vector<ScaleSetup>& specs, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  Impl& d = *impl_;
  if (d.started) {
    *error = "the simulator is already started";
    return false;
  }
  if (!NetStart()) {
    *error = "the socket layer did not start";
    return false;
  }
  d.netStarted = true;
  d.started = true;
  if (!d.poller.Ok()) {
    *error = "the socket wait could not be set up";
    return false;
  }
  bool ok = true;
  for (const ScaleSetup& spec : specs) {
    d.scales.push_back(std::make_unique<Scale>(spec));
    Scale& scale = *d.scales.back();
    if (spec.ports.empty()) {
      *error = "scale " + spec.ip + " has no port";
      ok = false;
      break;
    }
    for (int port : spec.ports) {
      NetSocket l = NetListen(spec.ip, port, error);
      if (l == kNoSocket) {
        ok = false;
        break;
      }
      scale.listeners.push_back(l);
      const std::uint64_t token = d.listenerOf.size();
      d.listenerOf.push_back({d.scales.size() - 1, scale.listeners.size() - 1});
      if (!d.poller.Watch(l, token, true, false)) {
        *error = "cannot wait on " + spec.ip + ":" + std::to_string(port);
        ok = false;
        break;
      }
    }
    if (!ok) break;
    scale.port = NetLocalPort(scale.listeners.front());
    if (!d.recordDir.empty() && !scale.record.Open(d.recordDir, spec.ip, scale.port, error)) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    d.CloseAll();
    return false;
  }
  d.lastTraffic = Clock::now();
  d.thread = std::thread([&d] { d.Run(); });
  return true;
}

void SimServer::Stop() {
  Impl& d = *impl_;
  d.stop.store(true);
  if (d.thread.joinable()) d.thread.join();
  d.CloseAll();
  if (d.netStarted) {
    NetStop();
    d.netStarted = false;
  }
}

std::size_t SimServer::ScaleCount() const { return impl_->scales.size(); }

int SimServer::Port(std::size_t scale) const {
  return scale < impl_->scales.size() ? impl_->scales[scale]->port : 0;
}

std::vector<std::string> SimServer::Accepted(std::size_t scale) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (scale >= impl_->scales.size()) return {};
  return impl_->scales[scale]->accepted;
}

std::vector<std::string> SimServer::Accepted(const std::string& ip, int port) const {
  for (std::size_t i = 0; i < impl_->scales.size(); ++i)
    if (impl_->scales[i]->spec.ip == ip && impl_->scales[i]->port == port) return Accepted(i);
  return {};
}

int SimServer::Counted(std::size_t scale) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return scale < impl_->scales.size() ? impl_->scales[scale]->counted : 0;
}

int SimServer::Connections(std::size_t scale) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return scale < impl_->scales.size() ? impl_->scales[scale]->connections : 0;
}

double SimServer::IdleSeconds() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return std::chrono::duration<double>(Clock::now() - impl_->lastTraffic).count();
}
