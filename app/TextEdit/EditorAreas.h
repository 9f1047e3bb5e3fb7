#pragma once
// What the files of the editor screen share: one file per area of the screen
// (Setup, History, Formatting, FontList, Colours, SyntaxList, Documents,
// Lists, Search, Reading, Keyboard, Ads), each registering the outlets and
// actions of its area with the runtime through its function below. The one
// class registration, in Setup.cpp, calls them all.

#include "app/TextEditViewController.h"
#include "platform/Foundation/NSObject.h"

namespace textedit {

using Names = pw::ClassBuilder<TextEditViewController>;

void registerSetup(Names& c);
void registerHistory(Names& c);
void registerFormatting(Names& c);
void registerFontList(Names& c);
void registerColours(Names& c);
void registerSyntaxList(Names& c);
void registerDocuments(Names& c);
void registerLists(Names& c);
void registerSearch(Names& c);
void registerReading(Names& c);
void registerKeyboard(Names& c);
void registerAds(Names& c);

// Hides each view, in the order given.
template <class... Outlets>
void hideInOrder(const Outlets&... views) {
  (views->setHidden(true), ...);
}

}  // namespace textedit
