#pragma once
// What the files of the library screen share: one file per area of the
// screen (List, SearchAndSort, FileActions, Keyboard), each registering the
// outlets, actions and methods of its area through its function below. The
// one class registration, in List.cpp, calls them all.

#include "app/DeviceClass.h"
#include "app/MyCreationViewController.h"
#include "platform/Foundation/NSObject.h"

namespace library {

using Names = pw::ClassBuilder<MyCreationViewController>;

void registerList(Names& c);
void registerSearchAndSort(Names& c);
void registerFileActions(Names& c);
void registerKeyboard(Names& c);

// The per-file menu's height when a list row's More button opens it (the
// read view's menu, one row shorter, is lower).
inline CGFloat listMenuHeight(pw::DeviceClass deviceClass) {
  return pw::byDeviceClass<CGFloat>(deviceClass, 190, 260, 385);
}

}  // namespace library
