// Every saved input of the document-reader fuzz target (seeds, findings and
// mutated files) is read again; the reader must return, whatever it returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "platform/Foundation/NSKeyedUnarchiver.h"

TEST(ArchiveCorpus, EveryFileReturns) {
  const std::filesystem::path dir = std::filesystem::path(PENWICK_TEST_DATA_DIR) / "archive-corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const NSData data(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    const auto result = NSKeyedUnarchiver::unarchivedObjectOfClasses(pw::attributedStringArchiveClasses(), data);
    EXPECT_LT(result.index(), std::variant_size_v<NSUnarchivedAttributedString>);
    ++files;
  }
  EXPECT_GT(files, 0) << "the corpus is missing";
}
