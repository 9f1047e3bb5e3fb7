#pragma once
// Names and values that several parts of the app share, written once: the
// storyboard and its screens' identifiers, what a document is called and
// stored as, the editor's default text size, and the screens' common look.

#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UIView.h"

namespace pw {

// ---- screens ----
// The storyboard the screens come from, and the identifiers of the editor and
// the library in it.
inline constexpr const char16_t* kMainStoryboardName = u"Main";
inline constexpr const char16_t* kEditorScreenIdentifier = u"TextEditViewController";
inline constexpr const char16_t* kLibraryScreenIdentifier = u"MyCreationViewController";

// A new screen from the storyboard "Main" by its identifier: none when there
// is no such storyboard, or no screen of that class under the identifier.
template <class Screen>
Ref<Screen> screenFromMainStoryboard(const NSString& identifier) {
  const Ref<UIStoryboard> storyboard = UIStoryboard::storyboardWithName(kMainStoryboardName);
  return storyboard ? storyboard->instantiateViewControllerWithIdentifier<Screen>(identifier) : nullptr;
}

// ---- documents ----
// Every document's file name ends in it.
inline constexpr const char16_t* kDocumentExtension = u".txt";
// The title of a document that has none yet; the save rules look for it.
inline constexpr const char16_t* kUntitledDocumentTitle = u"Input Title";
// The date text of the editor's details line and of the library's rows.
inline constexpr const char16_t* kDateTextPattern = u"MMMM dd, HH:mm EEE";
// The text size, in points, that an editor starts with and that Cancel in
// formatting mode goes back to.
inline constexpr NSInteger kDefaultTextSize = 14;

// ---- look ----
// The colour text of the chosen font row's name and, half transparent, of the
// search marks.
inline constexpr const char16_t* kAccentColourText = u"#0078E5";
// The font name the menu and list rows ask for. It ends in a blank, so
// normally no font has it and each row shows its fallback.
inline constexpr const char16_t* kMenuFontName = u"Helvetica Neue ";

// The light shadow under a screen's header bar.
void applyHeaderShadow(UIView& header);

}  // namespace pw
