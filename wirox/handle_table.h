// The link library's connection handles: positive ints that hosts hold while the objects behind
// them live here. Many threads open, use and close connections at once, so every access goes
// through one lock; a caller keeps its shared_ptr, so an object found by one thread stays alive
// while another thread removes its handle.
#pragma once

#include <climits>
#include <map>
#include <memory>
#include <mutex>

template <typename T>
class HandleTable {
 public:
  // A new handle for `object`, or 0 when every positive int is taken. Handles count up from 1
  // and are not reused until the count wraps, so a stale handle rarely names a new connection.
  int Add(std::shared_ptr<T> object) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (long tries = 0; tries < INT_MAX; ++tries) {
      int handle = next_;
      next_ = next_ == INT_MAX ? 1 : next_ + 1;
      if (objects_.emplace(handle, object).second) return handle;
    }
    return 0;
  }

  // The object of `handle`, or null when no such handle is open.
  std::shared_ptr<T> Find(int handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
  }

  // Takes `handle` out of the table and returns its object (null when it was not open).
  std::shared_ptr<T> Remove(int handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    std::shared_ptr<T> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  std::size_t Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::map<int, std::shared_ptr<T>> objects_;
  int next_ = 1;
};
