// NetPoller on Windows: WSAPoll over every watched socket, for the few a test runs in-process.
#include "scalesim/net_poller.h"

#include <winsock2.h>

#include <unordered_map>

struct NetPoller::Impl {
  // The three members change together: fds[i] and tokens[i] belong to one socket, and
  // at[fds[i].fd] is i.
  std::vector<WSAPOLLFD> fds;
  std::vector<std::uint64_t> tokens;           // beside fds
  std::unordered_map<SOCKET, std::size_t> at;  // socket -> its index in fds
};

NetPoller::NetPoller() : impl_(new Impl) {}

NetPoller::~NetPoller() = default;

bool NetPoller::Ok() const { return true; }

bool NetPoller::Watch(NetSocket s, std::uint64_t token, bool read, bool write) {
  SOCKET socket = static_cast<SOCKET>(s);
  SHORT events = static_cast<SHORT>((read ? POLLRDNORM : 0) | (write ? POLLWRNORM : 0));
  auto known = impl_->at.find(socket);
  // A new socket's index is the size before the push, so it is stored first. A known one keeps its
  // place and takes the new interest and token.
  if (known == impl_->at.end()) {
    impl_->at[socket] = impl_->fds.size();
    impl_->fds.push_back(WSAPOLLFD{socket, events, 0});
    impl_->tokens.push_back(token);
  } else {
    impl_->fds[known->second].events = events;
    impl_->tokens[known->second] = token;
  }
  return true;
}

void NetPoller::Forget(NetSocket s) {
  auto known = impl_->at.find(static_cast<SOCKET>(s));
  if (known == impl_->at.end()) return;
  std::size_t i = known->second;
  impl_->at.erase(known);
  // The last entry fills the gap, which keeps the arrays dense without shifting: with A, B, C
  // watched, forgetting A moves C to index 0 and sets at[C] to 0. When the entry is itself the
  // last, this step must be skipped, or it would put the erased socket back into the map.
  if (i + 1 != impl_->fds.size()) {
    impl_->fds[i] = impl_->fds.back();
    impl_->tokens[i] = impl_->tokens.back();
    impl_->at[impl_->fds[i].fd] = i;
  }
  impl_->fds.pop_back();
  impl_->tokens.pop_back();
}

bool NetPoller::Wait(int timeoutMs, std::vector<NetEvent>* events) {
  events->clear();
  if (impl_->fds.empty()) {
    Sleep(static_cast<DWORD>(timeoutMs));  // WSAPoll refuses an empty set
    return true;
  }
  for (WSAPOLLFD& f : impl_->fds) f.revents = 0;
  int n = WSAPoll(impl_->fds.data(), static_cast<ULONG>(impl_->fds.size()), timeoutMs);
  if (n == SOCKET_ERROR) return false;
  // After a timeout n is 0 and the scan is skipped; otherwise the entire set is searched, because
  // WSAPoll gives only a count.
  for (std::size_t i = 0; n > 0 && i < impl_->fds.size(); ++i) {
    SHORT r = impl_->fds[i].revents;
    if (!r) continue;
    events->push_back({impl_->tokens[i], (r & (POLLRDNORM | POLLHUP)) != 0,
                       (r & POLLWRNORM) != 0, (r & (POLLERR | POLLNVAL)) != 0});
  }
  return true;
}
