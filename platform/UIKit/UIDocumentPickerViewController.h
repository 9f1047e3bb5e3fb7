#pragma once
// The document picker. In import mode the picked files are copied into the
// app's tmp/Inbox/ folder and the delegate receives the copies' URLs; in open
// mode it receives the original URLs. Only files whose type conforms to one
// of the picker's content types can be picked. The picker dismisses itself;
// the delegate hears of the pick or the cancel once it is gone.

#include <string>
#include <vector>

#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UserInput.h"

inline constexpr const char kUTTypeText[] = "public.text";
inline constexpr const char kUTTypePlainText[] = "public.plain-text";
inline constexpr const char kUTTypeSourceCode[] = "public.source-code";
inline constexpr const char kUTTypeData[] = "public.data";
inline constexpr const char kUTTypeContent[] = "public.content";
inline constexpr const char kUTTypeItem[] = "public.item";

enum class UIDocumentPickerMode : NSInteger { import = 0, open = 1, exportToService = 2, moveToService = 3 };

class UIDocumentPickerViewController;

class UIDocumentPickerDelegate {
 public:
  virtual ~UIDocumentPickerDelegate() = default;
  virtual void documentPicker_didPickDocumentsAtURLs_(const Ref<UIDocumentPickerViewController>& /*picker*/,
                                                      const std::vector<NSURL>& /*urls*/) {}
  virtual void documentPickerWasCancelled_(const Ref<UIDocumentPickerViewController>& /*picker*/) {}
};

class UIDocumentPickerViewController : public UIViewController {
 public:
  // initWithDocumentTypes:inMode:
  UIDocumentPickerViewController(std::vector<std::string> documentTypes, UIDocumentPickerMode mode);

  const std::vector<std::string>& documentTypes() const { return types_; }
  UIDocumentPickerMode documentPickerMode() const { return mode_; }
  bool allowsMultipleSelection = false;

  Ref<UIDocumentPickerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<UIDocumentPickerDelegate>& d) { delegate_ = d; }

  void loadView() override;

  // The user's answer: files (checked by the caller) or a cancel.
  void finishWithURLs(const std::vector<NSURL>& urls);
  void cancel();

 private:
  void finish(std::function<void(const Ref<UIDocumentPickerViewController>&)> tell);
  std::vector<std::string> types_;
  UIDocumentPickerMode mode_;
  Weak<UIDocumentPickerDelegate> delegate_;
  bool finished_ = false;
};

namespace pw {

// The type of a file by its extension ("txt" -> public.plain-text, "swift"
// -> public.swift-source, unknown -> public.data).
std::string typeIdentifierForPath(const std::string& path);
// Whether a type is (or descends from) another: public.swift-source conforms
// to public.source-code, public.plain-text, public.text, public.data...
bool typeConformsTo(const std::string& type, const std::string& parent);

namespace UserInput {
// The user picks these files (absolute paths) on the picker on screen. Fails
// when a file is missing, is a folder, does not conform to the picker's
// types, or when several are picked without multiple selection.
InputResult pickDocuments(const Ref<UIDocumentPickerViewController>& picker, const std::vector<std::string>& paths);
InputResult cancelDocumentPicker(const Ref<UIDocumentPickerViewController>& picker);
}  // namespace UserInput

}  // namespace pw
