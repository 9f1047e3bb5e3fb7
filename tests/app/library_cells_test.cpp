// The library's document row: its More button reports the row's texts
// through the closure the library installs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"

namespace {

// Each case gives the two label texts, whether a closure is installed, and the exact calls one
// MoreBt_ must produce.
struct MoreCase {
  const char* what;
  // nullopt means a label with no text, which differs from an empty NSString: the "empty texts"
  // case expects one call with two empty strings, "no name" expects none.
  std::optional<NSString> name;
  std::optional<NSString> date;
  bool closure;
  // Compared as a whole list, so a repeated call or swapped name and date fails, and {} demands
  // silence.
  std::vector<std::pair<NSString, NSString>> calls;
};

class LibraryCellMore : public ::testing::TestWithParam<MoreCase> {};

TEST_P(LibraryCellMore, CallsTheClosureWithNameThenDateOnlyWhenBothLabelsHoldText) {
  const MoreCase& c = GetParam();
  auto cell = std::make_shared<MycreationTableViewCell>();
  auto name = std::make_shared<UILabel>();
  auto date = std::make_shared<UILabel>();
  cell->FileName = name;
  cell->FileDescriptionLbl = date;
  name->setText(c.name);
  date->setText(c.date);

  std::vector<std::pair<NSString, NSString>> calls;
  // Without a closure the member keeps its initial state, so that case checks that MoreBt_ copes
  // with nothing installed.
  if (c.closure) {
    cell->didSelectCellClosure = [&calls](const NSString& n, const NSString& d) { calls.emplace_back(n, d); };
  }
  cell->MoreBt_();
  EXPECT_EQ(calls, c.calls) << c.what;
  // No delegate is ever assigned here, so the recorded calls cannot depend on one.
  EXPECT_TRUE(cell->delegate.expired());
}

INSTANTIATE_TEST_SUITE_P(Labels, LibraryCellMore,
                         ::testing::Values(MoreCase{"both texts",
                                                    NSString(u"a.txt"),
                                                    NSString(u"March 05, 10:07 Tue"),
                                                    true,
                                                    {{u"a.txt", u"March 05, 10:07 Tue"}}},
                                           // Empty texts are texts.
                                           MoreCase{"empty texts", NSString(), NSString(), true, {{u"", u""}}},
                                           MoreCase{"no name", std::nullopt, NSString(u"d"), true, {}},
                                           MoreCase{"no date", NSString(u"a.txt"), std::nullopt, true, {}},
                                           MoreCase{"no closure", NSString(u"a.txt"), NSString(u"d"), false, {}}));

}  // namespace
