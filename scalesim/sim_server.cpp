// One thread serves every simulated scale: a poll over all listeners and connections, frames
// read into a per-connection inbox, answers queued with their due time (delay=MS) and written
// when the socket takes them. A client that misbehaves only ever loses its own connection.
#include "scalesim/sim_server.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "scalesim/net_socket.h"
#include "scalesim/record_file.h"
#include "scalesim/scale_behaviour.h"
#include "wirox/wire_protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

// Longest time the thread sleeps between looks at the stop flag.
const int kPollSliceMs = 25;

struct Scale {
  explicit Scale(const ScaleSetup& s) : spec(s), behaviour(s.faults, s.random) {}
  ScaleSetup spec;
  ScaleBehaviour behaviour;           // server thread only
  std::vector<NetSocket> listeners;   // kNoSocket once closed (conns=N reached)
  int port = 0;                       // actual first port
  RecordFile record;
  // Read by other threads, under Impl::mutex.
  std::vector<std::string> accepted;
  int counted = 0;
  int resolved = 0;
  int connections = 0;
};

struct Answer {
  Clock::time_point due;
  std::string frame;
};

struct Connection {
  NetSocket socket;
  std::size_t scale;
  std::string inbox;
  std::string outbox;          // bytes of due answers not yet written
  std::deque<Answer> answers;  // answers waiting for their time
  bool dead = false;
};

}  // namespace

struct SimServer::Impl {
  std::string recordDir;
  std::vector<std::unique_ptr<Scale>> scales;
  std::vector<Connection> connections;  // server thread only
  mutable std::mutex mutex;             // guards the observable fields of Scale, lastTraffic
  Clock::time_point lastTraffic;
  std::atomic<bool> stop{false};
  std::thread thread;
  bool started = false;
  bool netStarted = false;

  void Run();
  void AcceptAll(std::size_t scaleIndex, NetSocket listener);
  void ReadFrom(Connection& c);
  void HandleFrame(Connection& c, const WireHeader& h, const unsigned char* payload);
  void Queue(Connection& c, unsigned char kind, std::uint16_t sequence, const std::string& payload,
             int lateMs = 0);
  void Flush(Connection& c, Clock::time_point now);
  void CloseAll();
  void Touch() {
    std::lock_guard<std::mutex> lock(mutex);
    lastTraffic = Clock::now();
  }
};

void SimServer::Impl::AcceptAll(std::size_t scaleIndex, NetSocket listener) {
  Scale& scale = *scales[scaleIndex];
  for (;;) {
    NetSocket s = NetAccept(listener);
    if (s == kNoSocket) return;
    connections.push_back(Connection{s, scaleIndex, {}, {}, {}, false});
    int count;
    {
      std::lock_guard<std::mutex> lock(mutex);
      count = ++scale.connections;
      lastTraffic = Clock::now();
    }
    if (scale.spec.maxConnections > 0 && count >= scale.spec.maxConnections) {
      // From now on a connect finds nobody listening, as with a scale that refuses.
      for (NetSocket& l : scale.listeners) {
        NetClose(l);
        l = kNoSocket;
      }
      return;
    }
  }
}

void SimServer::Impl::Queue(Connection& c, unsigned char kind, std::uint16_t sequence,
                            const std::string& payload, int lateMs) {
  Scale& scale = *scales[c.scale];
  Answer a;
  a.due = Clock::now() + std::chrono::milliseconds(scale.spec.delayMs + lateMs);
  a.frame = WireMakeFrame(kind, sequence, payload.data(), payload.size());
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
      scale.resolved = scale.behaviour.Resolved();
      if (arrival.verdict == Verdict::Accept) scale.accepted.push_back(bytes);
    }
    switch (arrival.verdict) {
      case Verdict::Accept:
        scale.record.Append(bytes);
        Queue(c, kWireAccepted, h.sequence, "", arrival.lateMs);
        break;
      case Verdict::Refuse: Queue(c, kWireRefused, h.sequence, "", arrival.lateMs); break;
      case Verdict::Malformed: Queue(c, kWireMalformed, h.sequence, "", arrival.lateMs); break;
      case Verdict::Unknown: Queue(c, kWireUnknown, h.sequence, "", arrival.lateMs); break;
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

void SimServer::Impl::ReadFrom(Connection& c) {
  char buffer[4096];
  bool closed = false;
  for (;;) {
    long n = NetReceive(c.socket, buffer, sizeof buffer);
    if (n == kNetWouldBlock) break;
    if (n <= 0) {  // closed by the client, or failed; what it sent before still counts
      closed = true;
      break;
    }
    c.inbox.append(buffer, static_cast<std::size_t>(n));
    Touch();
    if (c.inbox.size() > 64 * 1024) break;  // let the others have their turn
  }
  std::size_t used = 0;
  while (!c.dead) {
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
  if (closed) c.dead = true;
}

void SimServer::Impl::Flush(Connection& c, Clock::time_point now) {
  while (!c.answers.empty() && c.answers.front().due <= now) {
    c.outbox += c.answers.front().frame;
    c.answers.pop_front();
  }
  while (!c.outbox.empty()) {
    long n = NetSend(c.socket, c.outbox.data(), c.outbox.size());
    if (n == kNetWouldBlock) return;
    if (n < 0) {
      c.dead = true;
      return;
    }
    c.outbox.erase(0, static_cast<std::size_t>(n));
  }
}

void SimServer::Impl::Run() {
  std::vector<NetPollEntry> entries;
  std::vector<std::pair<std::size_t, std::size_t>> listenerOf;  // entry -> scale, listener slot
  while (!stop.load()) {
    entries.clear();
    listenerOf.clear();
    for (std::size_t i = 0; i < scales.size(); ++i)
      for (std::size_t slot = 0; slot < scales[i]->listeners.size(); ++slot)
        if (scales[i]->listeners[slot] != kNoSocket) {
          entries.push_back({scales[i]->listeners[slot], false, false, false, false});
          listenerOf.push_back({i, slot});
        }
    const std::size_t firstConnection = entries.size();
    Clock::time_point now = Clock::now();
    int timeout = kPollSliceMs;
    for (const Connection& c : connections) {
      entries.push_back({c.socket, !c.outbox.empty(), false, false, false});
      if (!c.answers.empty()) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(c.answers.front().due - now);
        int ms = static_cast<int>(wait.count()) + 1;
        if (ms < timeout) timeout = ms < 0 ? 0 : ms;
      }
    }
    if (!NetPoll(&entries, timeout)) std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));

    for (std::size_t i = 0; i < firstConnection; ++i) {
      // A listener closed by conns=N during this round is not asked again.
      NetSocket l = scales[listenerOf[i].first]->listeners[listenerOf[i].second];
      if (entries[i].readable && l != kNoSocket) AcceptAll(listenerOf[i].first, l);
    }
    // Connections accepted just now are past the end of `entries`; they are polled next round.
    for (std::size_t i = firstConnection; i < entries.size(); ++i) {
      Connection& c = connections[i - firstConnection];
      if (entries[i].failed) c.dead = true;
      if (!c.dead && entries[i].readable) ReadFrom(c);
    }
    now = Clock::now();
    for (Connection& c : connections)
      if (!c.dead) Flush(c, now);
    for (std::size_t i = 0; i < connections.size();) {
      if (connections[i].dead) {
        NetClose(connections[i].socket);
        connections[i] = std::move(connections.back());
        connections.pop_back();
      } else {
        ++i;
      }
    }
  }
}

void SimServer::Impl::CloseAll() {
  for (Connection& c : connections) NetClose(c.socket);
  connections.clear();
  for (auto& scale : scales)
    for (NetSocket& l : scale->listeners) {
      NetClose(l);
      l = kNoSocket;
    }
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
    }
    if (!ok) break;
    scale.port = NetLocalPort(scale.listeners.front());
    if (RefusesConnections(spec.random))  // its port is known, and nobody listens there
      for (NetSocket& l : scale.listeners) {
        NetClose(l);
        l = kNoSocket;
      }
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

int SimServer::Resolved(std::size_t scale) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return scale < impl_->scales.size() ? impl_->scales[scale]->resolved : 0;
}

int SimServer::Connections(std::size_t scale) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return scale < impl_->scales.size() ? impl_->scales[scale]->connections : 0;
}

double SimServer::IdleSeconds() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return std::chrono::duration<double>(Clock::now() - impl_->lastTraffic).count();
}
