#pragma once
// A window test's look inside the filling of the rows' details: the point
// "detail-read" passes before each row's version strings and icon are read,
// with the window answering between rows. No timing: the test acts at a read.

#include <functional>
#include <string>
#include <utility>

#include "base/fault_point.h"

// Runs `onRead` each time the window is about to read a row's version strings
// and icon (the point "detail-read"), with the number of that read (1 first).
class TDetailReads {
 public:
  explicit TDetailReads(std::function<void(int read)> onRead) {
    current() = this;
    onRead_ = std::move(onRead);
    saved_ = faultPointHandler;
    faultPointHandler = [](const char* point) {
      if (std::string(point) == "detail-read" && current()) current()->onRead_(++current()->reads_);
      return false;
    };
  }
  ~TDetailReads() {
    faultPointHandler = saved_;
    current() = nullptr;
  }
  TDetailReads(const TDetailReads&) = delete;
  TDetailReads& operator=(const TDetailReads&) = delete;
  int Reads() const { return reads_; }

 private:
  static TDetailReads*& current() {
    static TDetailReads* hook = nullptr;
    return hook;
  }
  std::function<void(int)> onRead_;
  FaultPointHandler saved_ = nullptr;
  int reads_ = 0;
};

