#pragma once
// A value or the ServiceError that prevented it.
#include <optional>
#include <utility>
#include <variant>

#include "app/cloud/ServiceError.h"

namespace quillory {

template <typename T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}
  Outcome(ServiceError error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const ServiceError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, ServiceError> state_;
};

// For operations that produce nothing but can fail.
struct Done {};

}  // namespace quillory
