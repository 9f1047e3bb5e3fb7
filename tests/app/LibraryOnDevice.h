#pragma once
// The library on the simulated device: the launched app with a library
// screen pushed over its editor, the way the app's screens push it, and
// files put into Documents beforehand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "platform/Foundation/NSKeyedArchiver.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {

class LibraryOnDeviceTest : public EditorTest {
 protected:
  using Names = std::vector<NSString>;

  std::string path(const std::string& name) { return h().documentsPath() + "/" + name; }

  // A document file holding `text`.
  void archive(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(h().documentsPath());
    auto data = NSKeyedArchiver::archivedDataWithRootObject(NSAttributedString(pw::fromUTF8(text)), false);
    ASSERT_TRUE(data->writeToURL(NSURL::fileURLWithPath(path(name)), true));
  }
  // A file with these bytes, or a folder when the name ends in "/".
  void put(const std::string& name, const std::string& bytes = "raw bytes") {
    std::filesystem::create_directories(h().documentsPath());
    if (name.back() == '/') {
      std::filesystem::create_directories(path(name));
      return;
    }
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::set<std::string> entries() {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(h().documentsPath()))
      out.insert(e.path().filename().string());
    return out;
  }

  // A new library from the storyboard pushed over the editor; it lists
  // Documents as it loads.
  Ref<MyCreationViewController> openLibrary() {
    auto library =
        UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<MyCreationViewController>(
            u"MyCreationViewController");
    EXPECT_NE(library, nullptr);
    if (!library) return nullptr;
    editor()->navigationController()->pushViewController(library, true);
    h().wait(0);
    EXPECT_EQ(h().top<MyCreationViewController>(), library);
    h().clearConsole();
    return library;
  }

  // The library as the user opens it: the menu button, then the side menu's
  // "My Creation" row.
  Ref<MyCreationViewController> openLibraryFromMenu() {
    EXPECT_TRUE(h().tap("\"Menu\""));
    EXPECT_TRUE(h().tap("\"My Creation\""));
    auto library = h().top<MyCreationViewController>();
    EXPECT_NE(library, nullptr);
    h().clearConsole();
    return library;
  }

  static long long rowOf(const Ref<MyCreationViewController>& library, const char16_t* name) {
    for (std::size_t i = 0; i < library->fileList.size(); ++i) {
      if (library->fileList[i].name == name) return static_cast<long long>(i);
    }
    ADD_FAILURE() << "not listed: " << pw::toUTF8(name);
    return -1;
  }
  static Names namesOf(const std::vector<FileInfo>& files) {
    Names names;
    for (const auto& f : files) names.push_back(f.name);
    return names;
  }
  static std::string labelText(const IBOutlet<UILabel>& label) { return pw::toUTF8(label->text().value_or(u"")); }
  bool logged(const std::string& prefix) {
    for (const auto& line : h().console()) {
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
};

}  // namespace pw::test
