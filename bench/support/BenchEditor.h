#pragma once
// Set-up shared by the editor benchmarks: documents of a given size, a
// temporary container for everything the editor writes, and an editor loaded
// from the storyboard in a key window.

#include <cstddef>

#include "app/TextEditViewController.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIWindow.h"

namespace pw::bench {

// The heap in use (mallinfo2), in bytes.
double heapBytes();

// ASCII prose with spaces and line breaks, `bytes` characters long.
NSString documentText(std::size_t bytes);

// `bytes` characters of prose ("lorem ipsum ...", seven words and a line
// break, 51 characters, so "consectetur" starts every 51 characters; or one
// paragraph without line breaks) in the system font at 14, black; every
// tenth whole word is red, bold or underlined, by turns.
NSAttributedString proseDocument(std::size_t bytes, bool lineBreaks = true);

// Points the process's container at a temporary directory (created once,
// removed when the program ends), silences the console and starts the
// preferences afresh.
void useTemporaryContainer();

// An editor from the storyboard, loaded in a key window, holding a document;
// its text view is the first responder and both histories know the document
// as it is before the first edit.
struct LoadedEditor {
  Ref<UIWindow> window;
  Ref<TextEditViewController> editor;

  // A plain document of `bytes` characters (documentText).
  explicit LoadedEditor(std::size_t bytes);
  // The given attributed text.
  explicit LoadedEditor(const NSAttributedString& text);
  // With no document at all.
  LoadedEditor();
  ~LoadedEditor();
  LoadedEditor(const LoadedEditor&) = delete;
  LoadedEditor& operator=(const LoadedEditor&) = delete;

 private:
  void open();
  void settle();
};

}  // namespace pw::bench
