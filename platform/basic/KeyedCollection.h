#pragma once
// The runtime's keyed collection: keys are matched without regard to case,
// adding a key twice raises 457, asking for a missing key raises 5, and the
// first entry is removed in constant time.
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "RuntimeError.h"
#include "Strings.h"

namespace rt {

template <typename T>
class KeyedCollection {
 public:
  void Add(const std::string& key, T value) {
    std::string k = LCase(key);
    if (index_.count(k)) Raise(kDuplicateKey);
    entries_.emplace_back(k, std::move(value));
    index_.emplace(k, std::prev(entries_.end()));
  }
  const T& Item(const std::string& key) const {
    auto it = index_.find(LCase(key));
    if (it == index_.end()) Raise(kInvalidArgument);
    return it->second->second;
  }
  const T* Find(const std::string& key) const {
    auto it = index_.find(LCase(key));
    return it == index_.end() ? nullptr : &it->second->second;
  }
  bool Contains(const std::string& key) const { return index_.count(LCase(key)) != 0; }
  void Remove(const std::string& key) {
    auto it = index_.find(LCase(key));
    if (it == index_.end()) Raise(kInvalidArgument);
    entries_.erase(it->second);
    index_.erase(it);
  }
  void RemoveFirst() {
    if (entries_.empty()) Raise(kInvalidArgument);
    index_.erase(entries_.front().first);
    entries_.pop_front();
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  long Count() const { return static_cast<long>(entries_.size()); }

 private:
  std::list<std::pair<std::string, T>> entries_;
  std::unordered_map<std::string, typename std::list<std::pair<std::string, T>>::iterator> index_;
};

}  // namespace rt
