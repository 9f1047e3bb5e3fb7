#pragma once
// Items of bars and of the keyboard's shortcut bar, and groups of them.

#include <vector>

#include "platform/Foundation/NSObject.h"

class UIBarButtonItem : public NSObject {
 public:
  UIBarButtonItem() = default;
  explicit UIBarButtonItem(NSString title) : title_(std::move(title)) {}
  const NSString& title() const { return title_; }
  void setTitle(NSString title) { title_ = std::move(title); }

 private:
  NSString title_;
};

class UIBarButtonItemGroup : public NSObject {
 public:
  UIBarButtonItemGroup() = default;
  explicit UIBarButtonItemGroup(std::vector<Ref<UIBarButtonItem>> items) : items_(std::move(items)) {}
  const std::vector<Ref<UIBarButtonItem>>& barButtonItems() const { return items_; }

 private:
  std::vector<Ref<UIBarButtonItem>> items_;
};

// The shortcut bar above the keyboard of a text input: groups on its leading
// and trailing side. A new one holds the system's groups (undo and redo on
// the leading side, paste on the trailing side).
class UITextInputAssistantItem : public NSObject {
 public:
  UITextInputAssistantItem();
  const std::vector<Ref<UIBarButtonItemGroup>>& leadingBarButtonGroups() const { return leading_; }
  void setLeadingBarButtonGroups(std::vector<Ref<UIBarButtonItemGroup>> groups) { leading_ = std::move(groups); }
  const std::vector<Ref<UIBarButtonItemGroup>>& trailingBarButtonGroups() const { return trailing_; }
  void setTrailingBarButtonGroups(std::vector<Ref<UIBarButtonItemGroup>> groups) { trailing_ = std::move(groups); }

 private:
  std::vector<Ref<UIBarButtonItemGroup>> leading_;
  std::vector<Ref<UIBarButtonItemGroup>> trailing_;
};
