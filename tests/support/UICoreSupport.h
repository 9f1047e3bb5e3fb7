#pragma once
// Helpers for tests of the UI layer: a clean run loop, layout and first
// responder per test, a window root to put views in, and a collector of
// storyboard problems.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/UIResponder.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UIView.h"

namespace pw::test {

// The root of a hierarchy that counts as a window.
class TestWindow : public UIView {
 public:
  using UIView::UIView;
  bool isWindow() const override { return true; }
};

inline Ref<TestWindow> makeWindow(CGFloat width = 390, CGFloat height = 844) {
  return std::make_shared<TestWindow>(CGRect{{0, 0}, {width, height}});
}

// Collects storyboard problems while it lives.
class StoryboardProblems {
 public:
  StoryboardProblems() {
    previous_ = setStoryboardProblemHandler([this](const std::string& p) { problems_.push_back(p); });
  }
  ~StoryboardProblems() { setStoryboardProblemHandler(previous_); }
  StoryboardProblems(const StoryboardProblems&) = delete;
  StoryboardProblems& operator=(const StoryboardProblems&) = delete;
  const std::vector<std::string>& list() const { return problems_; }
  bool mentions(const std::string& text) const {
    for (auto& p : problems_)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::vector<std::string> problems_;
  StoryboardProblemHandler previous_;
};

// A fixture that starts and ends every test with an empty run loop, no
// pending layout, no first responder and no animation records.
class UITest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  static void clean() {
    pw::runloop::reset();
    pw::layout::reset();
    pw::resetFirstResponder();
    pw::clearAnimationRecords();
  }
  static void endTurn() { pw::runloop::runUntilIdle(); }
};

}  // namespace pw::test
