// The one undo history type of the editor screen and of AppData
// (app/TextEdit/UndoHistory.h), over fields of its own: its steps, its
// counter and the two rules by which the two histories differ.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TextEdit/UndoHistory.h"
#include "platform/Foundation/NSStringExtras.h"

namespace pw::test {
namespace {

// The fields an owner keeps a history in.
struct Fields {
  std::vector<NSAttributedString> entries;
  NSInteger index = 0;
  NSInteger counter = 0;
  NSInteger seeds = 0;
  pw::UndoHistory over(pw::UndoHistory::Rules rules) { return {entries, index, counter, seeds, rules}; }
};

constexpr pw::UndoHistory::Rules kScreen{1, false};

std::string shown(const NSAttributedString* state) { return state ? pw::toUTF8(state->string()) : "(none)"; }

Fields history(std::initializer_list<const char16_t*> texts, NSInteger index, NSInteger counter, NSInteger seeds = 0) {
  Fields f;
  for (const char16_t* t : texts) f.entries.emplace_back(t);
  f.index = index;
  f.counter = counter;
  f.seeds = seeds;
  return f;
}

TEST(UndoHistory, UndoAndRedoStepTheIndexAndTheCounter) {
  Fields f = history({u"", u"a", u"ab"}, 2, 3);
  EXPECT_EQ(shown(f.over(kScreen).undo()), "a");
  EXPECT_EQ(shown(f.over(kScreen).undo()), "");
  EXPECT_EQ(shown(f.over(kScreen).undo()), "(none)");  // at the start nothing moves
  EXPECT_EQ(f.index, 0);
  EXPECT_EQ(f.counter, 1);
  EXPECT_EQ(shown(f.over(kScreen).redo()), "a");
  EXPECT_EQ(shown(f.over(kScreen).redo()), "ab");
  EXPECT_EQ(shown(f.over(kScreen).redo()), "(none)");  // at the last state nothing moves
  EXPECT_EQ(f.index, 2);
  EXPECT_EQ(f.counter, 3);
}

TEST(UndoHistory, TheCounterOfARedoNeverPassesTheEntries) {
  Fields f = history({u"", u"a"}, 0, 2);
  EXPECT_EQ(shown(f.over(kScreen).redo()), "a");
  EXPECT_EQ(f.counter, 2);
}

TEST(UndoHistory, RedoStopsBeforeTheSeedsAndAPushDropsThem) {
  Fields f = history({u"", u"a", u"ab"}, 1, 2);
  f.over(kScreen).appendSeed(NSAttributedString(u"seed"));
  EXPECT_EQ(f.seeds, 1);
  EXPECT_EQ(shown(f.over(kScreen).redo()), "ab");
  EXPECT_FALSE(f.over(kScreen).canRedo());
  EXPECT_EQ(shown(f.over(kScreen).redo()), "(none)");
  EXPECT_EQ(shown(f.over(kScreen).undo()), "a");
  EXPECT_TRUE(f.over(kScreen).push(NSAttributedString(u"ax")));
  EXPECT_EQ(f.seeds, 0);
  EXPECT_EQ(f.entries.size(), 3u);  // "", "a", "ax"
  EXPECT_EQ(f.index, 2);
}

// The two histories differ only in these rules.
TEST(UndoHistory, TheRulesDecideTheRedoMarginAndWhetherAPushCounts) {
  struct Case {
    const char* name;
    pw::UndoHistory::Rules rules;
    bool canRedo;  // from the third of four entries
    NSInteger counterAfterPush;
  };
  const Case cases[] = {
      {"the screen's", {1, false}, true, 3},
      {"AppData's after one restore", {2, true}, false, 4},
      {"AppData's margin of 1", {1, true}, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fields f = history({u"", u"a", u"ab", u"abc"}, 2, 3);
    EXPECT_EQ(f.over(c.rules).canRedo(), c.canRedo);
    EXPECT_TRUE(f.over(c.rules).push(NSAttributedString(u"ay")));
    EXPECT_EQ(f.counter, c.counterAfterPush);
    EXPECT_FALSE(f.over(c.rules).push(NSAttributedString(u"ay")));  // equal to the entry shown
  }
}

TEST(UndoHistory, ACopyTakesTheStatesAndACounterWithinThem) {
  Fields from = history({u"", u"a"}, 1, 5, 1);
  Fields to = history({u"x"}, 0, 0);
  to.over(kScreen).copyFrom(from.over({2, true}));
  EXPECT_EQ(to.entries, from.entries);
  EXPECT_EQ(to.index, 1);
  EXPECT_EQ(to.seeds, 1);
  EXPECT_EQ(to.counter, 2);

  to.over(kScreen).startFrom(NSAttributedString(u"loaded"));
  EXPECT_EQ(to.entries.size(), 1u);
  EXPECT_EQ(to.index, 0);
  EXPECT_EQ(to.seeds, 0);
  EXPECT_EQ(to.counter, 2);  // the counter stays
}

TEST(UndoHistory, TheButtonsShowWhatAStepWouldDo) {
  auto undo = std::make_shared<UIButton>();
  auto redo = std::make_shared<UIButton>();
  Fields f = history({u"", u"a", u"ab"}, 1, 2);
  f.over(kScreen).showOn(undo.get(), redo.get());
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  f.over({2, true}).showOn(undo.get(), redo.get());
  EXPECT_FALSE(redo->isEnabled());
  f.index = 0;
  f.over(kScreen).showOn(undo.get(), nullptr);  // a missing button is left out
  EXPECT_FALSE(undo->isEnabled());
}

}  // namespace
}  // namespace pw::test
