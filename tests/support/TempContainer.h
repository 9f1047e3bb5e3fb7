#pragma once
// A fresh app container in a temporary folder for one test, removed
// afterwards. Points the file manager and the preferences at it.

#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "tests/support/TempFolder.h"

namespace pw::test {

class TempContainer {
 public:
  TempContainer() : folder_("penwick-test-"), home_(folder_.string()) {
    pw::setContainerHome(home_);
    NSUserDefaults::resetStandardUserDefaults();
  }
  ~TempContainer() { NSUserDefaults::resetStandardUserDefaults(); }
  TempContainer(const TempContainer&) = delete;
  TempContainer& operator=(const TempContainer&) = delete;

  const std::string& home() const { return home_; }
  std::string documents() const { return home_ + "/Documents"; }

  // Writes `bytes` to `path` (relative to the container), plain.
  void write(const std::string& path, const std::string& bytes) const {
    std::ofstream(home_ + "/" + path, std::ios::binary) << bytes;
  }
  std::string read(const std::string& path) const {
    std::ifstream in(home_ + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& path) const { return ::access((home_ + "/" + path).c_str(), F_OK) == 0; }

 private:
  TempFolder folder_;  // removed after the destructor has reset the preferences
  std::string home_;
};

}  // namespace pw::test
