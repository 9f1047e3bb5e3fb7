// Files the app did not just write, on the device: what lies in Documents
// (opened from the library and the editor), a picked file, the preferences
// file at launch. Only a regular file of a bounded size is read, after
// following a link; a pipe is never opened, a device never read; the usual
// error line, and the app goes on. Also what interrupted writes and imports
// leave behind: the launch removes the first, the import the second.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/UIKit/UIDocumentPickerViewController.h"
#include "tests/app/LibraryOnDevice.h"
#include "tests/support/FifoWatch.h"

namespace pw::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDeviceError = "Error loading attributes: Error Domain=NSCocoaErrorDomain Code=256 ";
constexpr const char* kTooLargeError = "Error loading attributes: Error Domain=NSCocoaErrorDomain Code=263 ";

class OutsideFiles : public LibraryOnDeviceTest {
 protected:
  // LIB: the library through the side menu, as the user opens it.
  Ref<MyCreationViewController> library() {
    EXPECT_TRUE(h().tap(Target::title("Menu")));
    EXPECT_TRUE(h().tap(Target::title("My Creation")));
    auto screen = h().top<MyCreationViewController>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // A sparse file one byte over `bound`: nothing is written to disk.
  void oversize(const std::string& file, std::size_t bound) {
    std::ofstream(file, std::ios::binary) << "x";
    fs::resize_file(file, bound + 1);
  }
  long count(const std::string& prefix) {
    long n = 0;
    for (const auto& line : h().console()) n += line.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(OutsideFiles, TheLibraryAndTheEditorReadOnlyRegularFilesOfABoundedSize) {
  launch();
  archive("note.txt", "a saved note");
  fs::create_directories(h().home() + "/elsewhere");
  {
    auto data = NSKeyedArchiver::archivedDataWithRootObject(NSAttributedString(u"through a link"), false);
    ASSERT_TRUE(data->writeToURL(NSURL::fileURLWithPath(h().home() + "/elsewhere/linked.txt"), true));
  }
  fs::create_symlink(h().home() + "/elsewhere/linked.txt", path("linked.txt"));
  fs::create_symlink("/dev/zero", path("zero.txt"));
  FifoWatch pipe(path("pipe.txt"));
  ASSERT_TRUE(pipe.made());
  oversize(path("huge.txt"), pw::kMaxDocumentFileBytes);

  struct Case {
    const char16_t* file;
    const char* error;  // the line's start; none: the file's text shows
    const char16_t* text;
  };
  const Case cases[] = {
      {u"note.txt", nullptr, u"a saved note"}, {u"linked.txt", nullptr, u"through a link"},
      {u"zero.txt", kDeviceError, u""},        {u"pipe.txt", kDeviceError, u""},
      {u"huge.txt", kTooLargeError, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.file));
    auto screen = library();
    ASSERT_NE(screen, nullptr);
    // The listing lists every entry, whatever it is.
    EXPECT_EQ(screen->fileList.size(), 5u);
    h().clearConsole();
    ASSERT_TRUE(h().row("FileListTableView", rowOf(screen, c.file)));
    EXPECT_EQ(labelText(screen->ReadViewFileName), pw::toUTF8(c.file));
    EXPECT_EQ(screen->ReadViewTextView->text(), c.text);
    if (c.error) {
      EXPECT_EQ(count(c.error), 1) << h().consoleText();
    } else {
      EXPECT_EQ(count("Attributes loaded successfully."), 1) << h().consoleText();
    }

    // Edit: the editor loads the same file (twice, as it always does); the
    // next round opens the library again from its menu.
    h().clearConsole();
    ASSERT_TRUE(h().tap("ReadViewEditBt"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->TextEditorView->text(), c.text);
    EXPECT_EQ(editor()->EditBt->isHidden(), std::u16string(c.text).empty());
    if (c.error) {
      EXPECT_EQ(count(c.error), 2) << h().consoleText();
    } else {
      EXPECT_EQ(count("Attributes loaded successfully."), 2) << h().consoleText();
    }
  }
  EXPECT_FALSE(pipe.opened()) << "the pipe was opened for reading";
  EXPECT_TRUE(fs::is_fifo(path("pipe.txt")));
}

TEST_F(OutsideFiles, TheLaunchReadsOnlyARegularPreferencesFileOfABoundedSize) {
  const std::string plist = "/Library/Preferences/org.penwick.Penwick.plist";
  struct Case {
    const char* what;
    const char* kind;  // "pipe", "device", "huge", "link"
    NSInteger count;   // APP_OPENED_COUNT after the launch
  };
  const Case cases[] = {
      {"a pipe counts as no preferences", "pipe", 1},
      {"a link to an endless device counts as no preferences", "device", 1},
      {"a file over the bound counts as no preferences", "huge", 1},
      {"a link to a preferences file is followed", "link", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetSharedEditorState();
    h_ = std::make_unique<DeviceHarness>();
    const std::string file = h().home() + plist;
    const std::string kind = c.kind;
    std::unique_ptr<FifoWatch> pipe;
    if (kind == "pipe") {
      pipe = std::make_unique<FifoWatch>(file);
      ASSERT_TRUE(pipe->made());
    } else if (kind == "device") {
      fs::create_symlink("/dev/zero", file);
    } else if (kind == "huge") {
      oversize(file, NSUserDefaults::kMaxPreferencesFileBytes);
    } else {
      NSUserDefaults::standardUserDefaults().setObject(NSInteger{4}, "APP_OPENED_COUNT");
      fs::rename(file, h().home() + "/kept.plist");
      fs::create_symlink(h().home() + "/kept.plist", file);
      NSUserDefaults::resetStandardUserDefaults();
    }
    ASSERT_TRUE(h().launch("AppDelegate"));
    ASSERT_NE(editor(), nullptr);
    const auto stored = NSUserDefaults::standardUserDefaults().objectForKey("APP_OPENED_COUNT");
    ASSERT_TRUE(stored && stored->is<NSInteger>());
    EXPECT_EQ(*stored->get<NSInteger>(), c.count);
    // The counter's write put a regular file in the old one's place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    if (pipe) {
      EXPECT_FALSE(pipe->opened()) << "the pipe was opened for reading";
    }
    // And the app goes on.
    typeInDocument("still here");
    EXPECT_EQ(documentText(), "still here");
    pipe.reset();
    h_.reset();
  }
}

TEST_F(OutsideFiles, AnImportReadsOnlyARegularFileOfABoundedSizeAndThePickersCopyGoes) {
  launch();
  auto inboxFiles = [&] {
    std::set<std::string> out;
    const fs::path inbox = h().home() + "/tmp/Inbox";
    if (!fs::exists(inbox)) return out;
    for (const auto& e : fs::recursive_directory_iterator(inbox)) out.insert(fs::relative(e.path(), inbox).string());
    return out;
  };
  auto openFile = [&] {
    // The document is empty: "Open File" opens the picker at once.
    ASSERT_TRUE(h().tap(Target::title("Folder")));
    ASSERT_TRUE(h().row("FolderViewTableView", 1));
    ASSERT_NE(h().top<UIDocumentPickerViewController>(), nullptr);
  };
  const std::string picked = h().home() + "/picked.txt";
  std::ofstream(picked) << "picked words";
  const std::string huge = h().home() + "/huge.txt";
  oversize(huge, pw::kMaxDocumentFileBytes);

  // Read, and the copy the picker made in tmp/Inbox is gone with its folder.
  openFile();
  ASSERT_TRUE(h().pick({picked}));
  EXPECT_EQ(documentText(), "picked words");
  EXPECT_EQ(inboxFiles(), std::set<std::string>{});
  EXPECT_TRUE(fs::exists(picked));

  // Too large: refused unread, and its copy goes too.
  editor()->TextEditorView->setText(u"");
  h().clearConsole();
  openFile();
  ASSERT_TRUE(h().pick({huge}));
  EXPECT_EQ(h().console(), std::vector<std::string>{"Error: Unable to read file contents."});
  EXPECT_EQ(documentText(), "");
  EXPECT_EQ(inboxFiles(), std::set<std::string>{});

  // What the device's picker does not offer, the delegate may still be
  // handed: a pipe or a device is refused without being read, and a file
  // outside the Inbox (the original itself) is left where it is.
  FifoWatch pipe(h().home() + "/pipe.txt");
  ASSERT_TRUE(pipe.made());
  typeInDocument("mine");
  for (const std::string& file : {h().home() + "/pipe.txt", std::string("/dev/zero")}) {
    SCOPED_TRACE(file);
    h().clearConsole();
    editor()->documentPicker_didPickDocumentsAtURLs_(nullptr, {NSURL::fileURLWithPath(file)});
    EXPECT_EQ(h().console(), std::vector<std::string>{"Error: Unable to read file contents."});
    EXPECT_EQ(documentText(), "mine");
  }
  EXPECT_FALSE(pipe.opened()) << "the pipe was opened for reading";
  editor()->documentPicker_didPickDocumentsAtURLs_(nullptr, {NSURL::fileURLWithPath(picked)});
  EXPECT_EQ(documentText(), "picked words");
  EXPECT_TRUE(fs::exists(picked));
}

// A save cut off between its temporary and the rename leaves a hidden full
// copy in Documents; the next launch removes such leftovers of earlier
// processes, and nothing else.
TEST_F(OutsideFiles, TheLaunchRemovesWhatInterruptedSavesLeftInDocuments) {
  resetSharedEditorState();
  h_ = std::make_unique<DeviceHarness>();
  fs::create_directories(h().documentsPath());
  auto age = [&](const std::string& name) {
    // An hour before this process started.
    const struct timespec times[2] = {{::time(nullptr) - 3600 - 60, 0}, {::time(nullptr) - 3600 - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
  };
  struct Entry {
    std::string name;
    const char* kind;  // "file", "folder", "link"
    bool old;
    bool stays;
  };
  const std::string prefix(pw::kAtomicWriteTemporaryPrefix);
  const std::vector<Entry> made = {
      {prefix + "Ab12Cd", "file", true, false},  // an earlier process's cut-off save
      {prefix + "x9Y8z7", "file", true, false},
      {prefix + "Zz99zz", "file", false, true},  // newer than this process: a write under way
      {prefix + "abc", "file", true, true},      // not the pattern
      {prefix + "Ab12Cd7", "file", true, true},
      {".Note.txt.Ab12Cd", "file", true, true},
      {".hidden", "file", true, true},
      {"Note.txt", "file", true, true},
      {prefix + "F0ld3r", "folder", true, true},
      {prefix + "L1nk00", "link", true, true},
  };
  for (const Entry& e : made) {
    const std::string kind = e.kind;
    if (kind == "folder") {
      fs::create_directory(path(e.name));
    } else if (kind == "link") {
      fs::create_symlink(h().home() + "/nowhere", path(e.name));
    } else {
      std::ofstream(path(e.name)) << "a full copy of a document";
    }
    if (e.old) age(e.name);
  }
  ASSERT_TRUE(h().launch("AppDelegate"));
  std::set<std::string> expected;
  for (const Entry& e : made) {
    if (e.stays) expected.insert(e.name);
  }
  EXPECT_EQ(entries(), expected);
}

}  // namespace
}  // namespace pw::test
