#pragma once
// The error a control raises when its window cannot be created: a control
// without a window would fail every later call silently.

#include <stdexcept>
#include <string>

class EWindowCreationError : public std::runtime_error {
 public:
  explicit EWindowCreationError(unsigned long lastError)
      : std::runtime_error("window creation failed (error " + std::to_string(lastError) + ")"),
        lastError_(lastError) {}
  unsigned long LastError() const { return lastError_; }

 private:
  unsigned long lastError_;
};
