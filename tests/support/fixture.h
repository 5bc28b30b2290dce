#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/file_registry.h"
#include "platform/run_stopped.h"
#include "support/files.h"
#include "support/model.h"
#include "support/process.h"

namespace dovrel::test {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pointwise;

/// Gives a test a working directory of its own, and a screen that it can read.
class Fixture : public ::testing::Test {
 protected:
  /// What has been written on the screen since the last call.
  std::string Shown() { return std::exchange(text_, std::ostringstream()).str(); }

 private:
  Scratch scratch_;
  std::ostringstream text_;

 protected:
  Screen screen{text_};
  FileRegistry files{screen};
};

/// The run ended with status 1, and its screen holds the texts in this order.
inline ::testing::AssertionResult FailedWith(const Outcome& run,
                                             const std::vector<std::string>& texts) {
  std::size_t from = 0;
  for (const std::string& text : texts) {
    from = run.screen.find(text, from);
    if (from == std::string::npos) {
      return ::testing::AssertionFailure() << "\"" << text << "\" is missing from\n" << run.screen;
    }
  }
  if (run.status == 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << run.status << " after\n" << run.screen;
}

inline ::testing::AssertionResult EndedNormally(const Outcome& run) {
  if (run.status == 0 && CountOf(run.screen, "Normal program end.") > 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "status " << run.status << " after\n" << run.screen;
}

}  // namespace dovrel::test
