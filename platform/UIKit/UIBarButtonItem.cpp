/*
 * Fills a new shortcut bar with one group per side, each built from a list of titles, and
 * registers the three classes under their superclasses without adding key paths of their own.
 */
#include "platform/UIKit/UIBarButtonItem.h"

namespace {
Ref<UIBarButtonItemGroup> systemGroup(std::initializer_list<const char16_t*> titles) {
  std::vector<Ref<UIBarButtonItem>> items;
  for (const char16_t* t : titles) items.push_back(std::make_shared<UIBarButtonItem>(NSString(t)));
  return std::make_shared<UIBarButtonItemGroup>(std::move(items));
}
}  // namespace

UITextInputAssistantItem::UITextInputAssistantItem()
    : leading_{systemGroup({u"Undo", u"Redo"})}, trailing_{systemGroup({u"Paste"})} {}

PW_REGISTER_CLASS(UIBarButtonItem, NSObject, c) {}
PW_REGISTER_CLASS(UIBarButtonItemGroup, NSObject, c) {}
PW_REGISTER_CLASS(UITextInputAssistantItem, NSObject, c) {}
