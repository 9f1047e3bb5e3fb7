#pragma once
// The app on the simulated device, for the editor's and the app delegate's
// tests: a launched app with its first editor, and more editors pushed the
// way the app's screens create them (from the storyboard, entry fields set
// before the view loads).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Global.h"
#include "app/TextEditViewController.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIStoryboard.h"
#include "tests/support/DeviceHarness.h"

namespace pw::test {

// AppData outlives every harness (it is the process's); each test starts
// from its defaults, without the buttons of an earlier test's editor.
inline void resetSharedEditorState() {
  AppData::shared().reset();
  AppData::shared().UndoBt = nullptr;
  AppData::shared().RedoBt = nullptr;
  Global::pendingAdAction.clear();
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { resetSharedEditorState(); }
  void TearDown() override {
    h_.reset();
    resetSharedEditorState();
  }

  // Launches the app; the first editor is on top afterwards.
  void launch(DeviceConfig config = {}) {
    h_ = std::make_unique<DeviceHarness>(config);
    DeviceResult r = h_->launch("AppDelegate");
    ASSERT_TRUE(r) << r.reason;
    ASSERT_NE(editor(), nullptr);
  }

  DeviceHarness& h() { return *h_; }
  Ref<TextEditViewController> editor() const { return h_->top<TextEditViewController>(); }

  // A new editor from the storyboard, its entry fields set by `entry`,
  // pushed onto the navigation controller and loaded at the end of the turn.
  Ref<TextEditViewController> pushEditor(const std::function<void(TextEditViewController&)>& entry = {}) {
    auto next =
        UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<TextEditViewController>(
            u"TextEditViewController");
    EXPECT_NE(next, nullptr);
    if (!next) return nullptr;
    if (entry) entry(*next);
    EXPECT_FALSE(next->isViewLoaded());
    editor()->navigationController()->pushViewController(next, true);
    h_->wait(0);
    EXPECT_EQ(editor(), next);
    return next;
  }

  // Types into the document as the user would (one change per call).
  void typeInDocument(const std::string& text) {
    if (!editor()->TextEditorView->isFirstResponder()) {
      ASSERT_TRUE(h_->focus("TextEditorView"));
    }
    DeviceResult r = h_->type(text);
    ASSERT_TRUE(r) << r.reason;
  }

  std::string documentText() { return pw::toUTF8(editor()->TextEditorView->text()); }
  static std::string labelText(const IBOutlet<UILabel>& label) { return pw::toUTF8(label->text().value_or(u"")); }

  std::unique_ptr<DeviceHarness> h_;
};

}  // namespace pw::test
