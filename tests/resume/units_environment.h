#pragma once
// The unit start-ups of resume (redirection guard, registry view, store lock), once
// for a whole test program: each test program registers one of these.

#include <gtest/gtest.h>

#include <memory>

#include "resume/startup.h"

class ResumeUnitsEnvironment : public testing::Environment {
 public:
  void SetUp() override { units_ = std::make_unique<TResumeUnits>(); }
  void TearDown() override { units_.reset(); }

 private:
  std::unique_ptr<TResumeUnits> units_;
};
