#pragma once
// A fresh app container in a temporary directory for one test, removed
// afterwards. Points the file manager and the preferences at it.

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSUserDefaults.h"

namespace pw::test {

class TempContainer {
 public:
  TempContainer() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/penwick-test-XXXXXX";
    if (::mkdtemp(templ.data())) home_ = templ;
    pw::setContainerHome(home_);
    NSUserDefaults::resetStandardUserDefaults();
  }
  ~TempContainer() {
    NSUserDefaults::resetStandardUserDefaults();
    ::nftw(home_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
  }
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
  std::string home_;
};

}  // namespace pw::test
