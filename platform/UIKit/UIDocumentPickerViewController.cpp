/*
 * Lets the user pick files of given types and reports the pick or a cancel to the delegate once.
 * File types come from a table by extension and are matched by climbing a tree of parent types.
 * pickDocuments checks every path first, then copies the files or takes their own locations
 * depending on the mode, and passes the URLs to finishWithURLs. That and cancel both end in
 * finish, which dismisses the picker before the delegate is told.
 */
#include "platform/UIKit/UIDocumentPickerViewController.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "platform/Foundation/NSFileManager.h"
#include "platform/UIKit/SystemScreenView.h"

PW_REGISTER_CLASS(UIDocumentPickerViewController, UIViewController, c) {}

namespace {

// Each type's parent in the type tree (the first of its parents when it has
// several).
const std::map<std::string, std::string>& parents() {
  // inTree follows these links until a type has no parent, so a new entry must not close a loop,
  // or the climb would never end.
  static const std::map<std::string, std::string> tree = {
      {"public.plain-text", "public.text"},
      {"public.utf8-plain-text", "public.plain-text"},
      {"public.source-code", "public.plain-text"},
      {"public.swift-source", "public.source-code"},
      {"public.c-source", "public.source-code"},
      {"public.c-header", "public.source-code"},
      {"public.c-plus-plus-source", "public.source-code"},
      {"com.sun.java-source", "public.source-code"},
      {"public.python-script", "public.script"},
      {"public.ruby-script", "public.script"},
      {"com.netscape.javascript-source", "public.script"},
      {"public.script", "public.source-code"},
      {"com.microsoft.c-sharp-source", "public.source-code"},
      {"net.daringfireball.markdown", "public.plain-text"},
      {"public.comma-separated-values-text", "public.delimited-values-text"},
      {"public.delimited-values-text", "public.text"},
      {"public.html", "public.text"},
      {"public.xml", "public.text"},
      {"public.json", "public.text"},
      {"public.rtf", "public.text"},
      {"public.log", "public.text"},
      {"public.text", "public.data"},
      {"public.image", "public.data"},
      {"public.png", "public.image"},
      {"public.jpeg", "public.image"},
      {"com.adobe.pdf", "public.data"},
      {"public.data", "public.item"},
      {"public.content", "public.item"},
  };
  return tree;
}

// Keys are lower case and without the dot, the form typeIdentifierForPath looks up.
const std::map<std::string, std::string>& byExtension() {
  static const std::map<std::string, std::string> table = {
      {"txt", "public.plain-text"},
      {"text", "public.plain-text"},
      {"md", "net.daringfireball.markdown"},
      {"markdown", "net.daringfireball.markdown"},
      {"swift", "public.swift-source"},
      {"c", "public.c-source"},
      {"h", "public.c-header"},
      {"cpp", "public.c-plus-plus-source"},
      {"cc", "public.c-plus-plus-source"},
      {"java", "com.sun.java-source"},
      {"py", "public.python-script"},
      {"rb", "public.ruby-script"},
      {"js", "com.netscape.javascript-source"},
      {"cs", "com.microsoft.c-sharp-source"},
      {"csv", "public.comma-separated-values-text"},
      {"html", "public.html"},
      {"htm", "public.html"},
      {"xml", "public.xml"},
      {"json", "public.json"},
      {"rtf", "public.rtf"},
      {"log", "public.log"},
      {"png", "public.png"},
      {"jpg", "public.jpeg"},
      {"jpeg", "public.jpeg"},
      {"pdf", "com.adobe.pdf"},
  };
  return table;
}

// Climbs from the type towards the root, counting the type itself as a match. public.swift-source
// reaches public.text through public.source-code and public.plain-text; a type absent from the
// tree matches only itself.
bool inTree(const std::string& type, const std::string& parent) {
  for (std::string t = type;;) {
    if (t == parent) return true;
    auto it = parents().find(t);
    if (it == parents().end()) return false;
    t = it->second;
  }
}

}  // namespace

namespace pw {

std::string typeIdentifierForPath(const std::string& path) {
  // "Notes.TXT" gives ".TXT", then "TXT", then "txt", and so public.plain-text. A name with no
  // extension leaves an empty key, which is not in the table and falls back to public.data.
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = byExtension().find(ext);
  return it == byExtension().end() ? std::string("public.data") : it->second;
}

bool typeConformsTo(const std::string& type, const std::string& parent) {
  // The tree keeps one parent per type; texts, images and PDF files are
  // also content.
  if (parent == "public.content") {
    // public.png climbs to public.image, public.data and public.item without meeting
    // public.content, so it is the image test that accepts it. An unknown file, typed public.data,
    // passes none of these tests and is not content.
    return inTree(type, parent) || inTree(type, "public.text") || inTree(type, "public.image") ||
           type == "com.adobe.pdf";
  }
  return inTree(type, parent);
}

}  // namespace pw

UIDocumentPickerViewController::UIDocumentPickerViewController(std::vector<std::string> documentTypes,
                                                               UIDocumentPickerMode mode)
    : types_(std::move(documentTypes)), mode_(mode) {
  setModalPresentationStyle(UIModalPresentationStyle::formSheet);
}

void UIDocumentPickerViewController::loadView() {
  auto v = std::make_shared<pw::SystemScreenView>();
  v->setPanelAtBottom(true);
  std::string types;
  // The separator is left out while the string is still empty, giving "public.text, public.image"
  // with no leading comma.
  for (const auto& t : types_) types += (types.empty() ? "" : ", ") + t;
  v->addLine(u"Browse", true);
  v->addLine(pw::fromUTF8(types));
  // The button's closure is held by the picker's own view, so a strong reference here would keep
  // the picker alive for good.
  Weak<UIDocumentPickerViewController> weak = weakRef<UIDocumentPickerViewController>();
  v->addButton(u"Cancel", [weak] {
    if (auto self = weak.lock()) self->cancel();
  });
  setView(v);
}

void UIDocumentPickerViewController::finish(std::function<void(const Ref<UIDocumentPickerViewController>&)> tell) {
  // The first answer wins: a cancel arriving while the picker is already being dismissed after a
  // pick is ignored, and the delegate hears one outcome.
  if (finished_) return;
  finished_ = true;
  auto self = ref<UIDocumentPickerViewController>();
  // Capturing self strongly keeps the picker alive until the completion has run, even if the
  // presenter lets go of it on dismissal.
  auto run = [self, tell] { tell(self); };
  if (presentingViewController()) {
    dismissViewController(true, run);
  } else {
    // With no presenter there is nothing to dismiss, so the delegate is told at once.
    run();
  }
}

void UIDocumentPickerViewController::finishWithURLs(const std::vector<NSURL>& urls) {
  // The URLs are copied into the closure because it may run after the caller's vector is gone. The
  // delegate is looked up when the closure runs, so one that has died by then is simply not
  // called.
  finish([urls](const Ref<UIDocumentPickerViewController>& self) {
    if (auto d = self->delegate()) d->documentPicker_didPickDocumentsAtURLs_(self, urls);
  });
}

void UIDocumentPickerViewController::cancel() {
  finish([](const Ref<UIDocumentPickerViewController>& self) {
    if (auto d = self->delegate()) d->documentPickerWasCancelled_(self);
  });
}

namespace pw::UserInput {

namespace {
InputResult checkOnScreen(const Ref<UIDocumentPickerViewController>& picker) {
  // The tests run left to right: the pointer is checked before use, and view() is asked for only
  // once a view is loaded.
  if (!picker || !picker->isViewLoaded() || !picker->view()->window() || !picker->presentingViewController()) {
    return InputError{InputError::Kind::notInWindow, "the document picker is not on screen"};
  }
  return reach(picker->view(), centerOf(*picker->view()));
}
}  // namespace

InputResult pickDocuments(const Ref<UIDocumentPickerViewController>& picker, const std::vector<std::string>& paths) {
  if (auto err = checkOnScreen(picker)) return err;
  if (paths.empty()) return InputError{InputError::Kind::refused, "no file picked"};
  if (paths.size() > 1 && !picker->allowsMultipleSelection) {
    return InputError{InputError::Kind::refused, "the document picker takes one file"};
  }
  namespace fs = std::filesystem;
  // All paths are checked before anything is copied, so one bad file refuses the whole pick with
  // no folder created and the picker still open.
  for (const auto& p : paths) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // is refused like a missing one.
    if (!fs::is_regular_file(p, ec)) return InputError{InputError::Kind::refused, "no such file: " + p};
    std::string type = typeIdentifierForPath(p);
    // One matching type is enough; with an empty type list nothing fits and every file is refused.
    bool fits = std::any_of(picker->documentTypes().begin(), picker->documentTypes().end(),
                            [&](const std::string& t) { return typeConformsTo(type, t); });
    if (!fits) return InputError{InputError::Kind::refused, p + " (" + type + ") is not a type the picker takes"};
  }
  std::vector<NSURL> urls;
  // Import is the only mode that copies; every other mode hands over the original locations.
  if (picker->documentPickerMode() == UIDocumentPickerMode::import) {
    // Each pick gets a folder of its own, so files with the same name from
    // different places never overwrite each other.
    static unsigned pickCount = 0;
    // The first import of a run goes to Inbox/1, the next to Inbox/2. The count lives in memory
    // only and starts again at 1 in a new process.
    fs::path inbox = fs::path(temporaryDirectory()) / "Inbox" / std::to_string(++pickCount);
    std::error_code ec;
    fs::create_directories(inbox, ec);
    for (const auto& p : paths) {
      fs::path target = inbox / fs::path(p).filename();
      // A failure to create the folder is still in ec on the first pass, so it is reported here
      // without trying the copy. Overwriting lets an import replace a file left in a folder of the
      // same number by an earlier run.
      if (ec || !fs::copy_file(p, target, fs::copy_options::overwrite_existing, ec)) {
        return InputError{InputError::Kind::refused, "cannot import " + p + ": " + ec.message()};
      }
      urls.push_back(NSURL::fileURLWithPath(target.string(), false));
    }
  } else {
    // A relative path is resolved against the current directory, so the URL does not depend on it
    // later.
    for (const auto& p : paths) urls.push_back(NSURL::fileURLWithPath(fs::absolute(p).string(), false));
  }
  // Reached only when every file is ready, so a failed copy returns its error without finishing
  // the picker.
  picker->finishWithURLs(urls);
  return std::nullopt;
}

InputResult cancelDocumentPicker(const Ref<UIDocumentPickerViewController>& picker) {
  if (auto err = checkOnScreen(picker)) return err;
  // Takes the same route as the Cancel button, after the same on-screen check as a pick.
  picker->cancel();
  return std::nullopt;
}

}  // namespace pw::UserInput
