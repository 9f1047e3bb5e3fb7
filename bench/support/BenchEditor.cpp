#include "bench/support/BenchEditor.h"

#include <malloc.h>

#include <string>

#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/UIKit/UIStoryboard.h"
#include "tests/support/TempFolder.h"

namespace pw::bench {

double heapBytes() {
  struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks + mi.hblkhd);
}

NSString documentText(std::size_t bytes) {
  NSString text;
  text.reserve(bytes);
  const char16_t* words[] = {u"lorem ", u"ipsum ", u"dolor ", u"sit ", u"amet\n"};
  for (int i = 0; text.size() < bytes; ++i) text += words[i % 5];
  text.resize(bytes);
  return text;
}

namespace {

// One container for every benchmark of the program, removed at exit.
const std::string& benchHome() {
  static const pw::test::TempFolder folder("penwick-bench-");
  static const std::string home = folder.string();
  return home;
}

}  // namespace

void useTemporaryContainer() {
  static const bool ready = [] {
    // The set-up's console lines would interleave with the results.
    pw::setConsoleSink([](std::string_view) {});
    return true;
  }();
  (void)ready;
  if (!benchHome().empty()) pw::setContainerHome(benchHome());
  NSUserDefaults::resetStandardUserDefaults();
}

LoadedEditor::LoadedEditor(std::size_t bytes) {
  open();
  editor->TextEditorView->setText(documentText(bytes));
  settle();
}

LoadedEditor::LoadedEditor(const NSAttributedString& text) {
  open();
  editor->TextEditorView->setAttributedText(text);
  settle();
}

LoadedEditor::LoadedEditor() {
  open();
  settle();
}

LoadedEditor::~LoadedEditor() {
  AppData::shared().reset();
  AppData::shared().UndoBt = nullptr;
  AppData::shared().RedoBt = nullptr;
}

void LoadedEditor::open() {
  useTemporaryContainer();
  AppData::shared().reset();
  editor = UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<TextEditViewController>(
      u"TextEditViewController");
  window = std::make_shared<UIWindow>();
  window->setRootViewController(editor);
  window->makeKeyAndVisible();
}

void LoadedEditor::settle() {
  auto& text = *editor->TextEditorView;
  // The document as the histories know it before the first edit.
  editor->textViewDidChange_(&text);
  text.becomeFirstResponder();
}

}  // namespace pw::bench
