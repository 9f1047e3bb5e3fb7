/*
 * Builds the text and the editor that benchmarks run on. Each LoadedEditor constructor first opens
 * the Main storyboard's editor in a key window on a temporary container, then puts in its text, if
 * given one, and finally settles it with the keyboard focus. The editor works through the shared
 * AppData, which is reset before the editor is made and again when it goes. The text makers depend
 * only on their arguments, so equal sizes give equal documents.
 */
#include "bench/support/BenchEditor.h"

#include <malloc.h>

#include <string>
#include <vector>

#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/UIKit/UIStoryboard.h"
#include "tests/support/TempFolder.h"

namespace pw::bench {

double heapBytes() {
  // Blocks that malloc maps on their own, as it does for large ones, are counted in hblkhd and not
  // in uordblks, so a big text would be missed without the second term.
  struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks + mi.hblkhd);
}

NSString documentText(std::size_t bytes) {
  NSString text;
  text.reserve(bytes);
  const char16_t* words[] = {u"lorem ", u"ipsum ", u"dolor ", u"sit ", u"amet\n"};
  for (int i = 0; text.size() < bytes; ++i) text += words[i % 5];
  // The loop stops on a whole word, past the size; the cut makes it exact: for 10, "lorem ipsum "
  // (12) becomes "lorem ipsu".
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
  // Comes before the editor is instantiated, so that it starts without state from an earlier one.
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

constexpr const char16_t* kProseWords[] = {u"lorem", u"ipsum",       u"dolor",     u"sit",
                                           u"amet,", u"consectetur", u"adipiscing"};
constexpr std::size_t kProseWordCount = sizeof kProseWords / sizeof kProseWords[0];

NSAttributedString proseDocument(std::size_t bytes, bool lineBreaks) {
  NSString text;
  // The last word overshoots by at most 11 units ("consectetur" and its separator, 12, added at
  // bytes - 1), so 16 spare ones avoid a reallocation.
  text.reserve(bytes + 16);
  std::vector<NSRange> words;
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    const NSString word = kProseWords[i % kProseWordCount];
    words.push_back({NSInteger(text.size()), NSInteger(word.size())});
    text += word;
    text += (lineBreaks && i % kProseWordCount == kProseWordCount - 1) ? u'\n' : u' ';
  }
  text.resize(bytes);
  NSAttributes base;
  base.font = UIFont::systemFontOfSize(14);
  base.foregroundColor = UIColor::blackColor();
  NSMutableAttributedString doc(text, base);
  const UIFont bold = UIFont::boldSystemFontOfSize(14);
  for (std::size_t w = 9, turn = 0; w < words.size(); w += 10, ++turn) {
    // Ranges were noted before the cut, so a late word may reach past the end. With 66 bytes, word
    // 9 covers 63 to 68 and is left plain.
    if (words[w].location + words[w].length > NSInteger(bytes)) break;
    switch (turn % 3) {
      case 0: doc.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), words[w]); break;
      case 1: doc.addAttribute(NSFontAttributeName, bold, words[w]); break;
      default: doc.addAttribute(NSUnderlineStyleAttributeName, NSUnderlineStyleSingle, words[w]); break;
    }
  }
  return doc.copy();
}

}  // namespace pw::bench
