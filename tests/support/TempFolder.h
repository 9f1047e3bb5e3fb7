#pragma once
// A fresh folder in the system's temporary directory ($TMPDIR, else /tmp),
// named <prefix>XXXXXX (mkdtemp, so parallel runs never share one), removed
// with all it holds when the object goes. The one way tests and benchmarks
// make temporary folders; the path is empty when none could be made.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace pw::test {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "penwick-test-") {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  // A path inside the folder.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace pw::test
