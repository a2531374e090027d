#pragma once
// A shared reference cell: several owners hold one value through one object and may replace it.
// It adds no locking; owners serialise their reads and writes.
#include <memory>
#include <utility>

namespace sonwick {

template <class T>
class CoreAIStorage {
 public:
  explicit CoreAIStorage(T initial) : wrappedValue(std::move(initial)) {}
  virtual ~CoreAIStorage() = default;
  T wrappedValue;
};

}  // namespace sonwick
