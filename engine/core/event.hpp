#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// A multicast event: any number of listeners, called in the order they were added. Adding and
// removing is safe at any time, also from inside a listener: one removed while the event is
// being raised is not called any more, one added then waits for the next raise. A listener
// that captures little (a pointer or two) costs no allocation to add or to raise.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = int;

  // Returns the token that removes this listener again.
  Token Add(Listener listener) {
    if (entries_.capacity() == 0) entries_.reserve(4);
    entries_.push_back({nextToken_, std::move(listener), false});
    return nextToken_++;
  }
  // Removes the listener of that token; an unknown or spent token does nothing.
  void Remove(Token token) {
    for (auto& e : entries_)
      if (e.token == token) e.removed = true;
    if (raising_ == 0) Compact();
  }
  void Raise(Args... args) {
    RaiseWhile([] { return true; }, args...);
  }
  // Raises until `keepGoing()` turns false after a listener (a listener changed what the event
  // is about, and the rest would hear of a state that is gone).
  template <class KeepGoing>
  void RaiseWhile(KeepGoing keepGoing, Args... args) {
    ++raising_;
    const std::size_t n = entries_.size();  // listeners added meanwhile wait for the next raise
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
      if (entries_[i].removed) continue;
      entries_[i].call(args...);
      if (!keepGoing()) break;
    }
    if (--raising_ == 0) Compact();
  }
  std::size_t Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
  }
  bool Contains(Token token) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.removed && e.token == token; });
  }
  void Clear() {
    for (auto& e : entries_) e.removed = true;
    if (raising_ == 0) Compact();
  }

 private:
  struct Entry {
    Token token;
    Listener call;
    bool removed;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> entries_;
  Token nextToken_ = 1;
  int raising_ = 0;
};

}  // namespace engine
