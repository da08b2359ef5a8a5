// NetPoller on Linux: one epoll set, level-triggered, interest changed only when it differs.
#include "scalesim/net_poller.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>

struct NetPoller::Impl {
  int epoll = -1;
  // Mirrors the kernel's set: Watch picks between adding and modifying by it, so an entry must go
  // when its descriptor closes.
  std::unordered_map<int, std::uint32_t> interest;  // watched descriptors and their events
  std::vector<epoll_event> ready;
};

NetPoller::NetPoller() : impl_(new Impl) {
  impl_->epoll = epoll_create1(EPOLL_CLOEXEC);
  // The buffer must not start empty: epoll_wait refuses a size of 0, and doubling 0 in Wait would
  // not grow it.
  impl_->ready.resize(256);
}

NetPoller::~NetPoller() {
  if (impl_->epoll >= 0) close(impl_->epoll);
}

bool NetPoller::Ok() const { return impl_->epoll >= 0; }

bool NetPoller::Watch(NetSocket s, std::uint64_t token, bool read, bool write) {
  const int fd = static_cast<int>(s);
  epoll_event e{};
  // EPOLLRDHUP reports a peer that has shut down only its sending side. With both flags false the
  // mask is 0, and epoll still reports EPOLLHUP and EPOLLERR.
  e.events = (read ? EPOLLIN | EPOLLRDHUP : 0u) | (write ? EPOLLOUT : 0u);
  e.data.u64 = token;
  auto known = impl_->interest.find(fd);
  if (known != impl_->interest.end() && known->second == e.events) return true;
  int op = known == impl_->interest.end() ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
  if (epoll_ctl(impl_->epoll, op, fd, &e) != 0) return false;
  // Recorded only once the kernel has agreed, so that a refused call is tried again with the same
  // operation.
  impl_->interest[fd] = e.events;
  return true;
}

// Must run before the descriptor is closed: the system reuses numbers, and a stale entry would
// make Watch modify a socket the kernel's set does not hold.
void NetPoller::Forget(NetSocket s) {
  const int fd = static_cast<int>(s);
  if (impl_->interest.erase(fd)) epoll_ctl(impl_->epoll, EPOLL_CTL_DEL, fd, nullptr);
}

bool NetPoller::Wait(int timeoutMs, std::vector<NetEvent>* events) {
  events->clear();
  int n = epoll_wait(impl_->epoll, impl_->ready.data(), static_cast<int>(impl_->ready.size()),
                     timeoutMs);
  // A wait cut short by a signal counts as one that found nothing.
  if (n < 0) return errno == EINTR;
  for (int i = 0; i < n; ++i) {
    const epoll_event& e = impl_->ready[i];
    events->push_back({e.data.u64, (e.events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) != 0,
                       (e.events & EPOLLOUT) != 0, (e.events & EPOLLERR) != 0});
  }
  // A full batch: more may be ready; a larger buffer takes them in one wait next time.
  if (n == static_cast<int>(impl_->ready.size())) impl_->ready.resize(impl_->ready.size() * 2);
  return true;
}
