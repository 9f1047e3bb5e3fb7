/*
 * Checks the text that values turn into when printed and the route that text takes to the console.
 * pw::describe gives the form of a single value, pw::print joins several such forms with blanks,
 * and the result goes to the current sink line by line. That sink is process-wide, so whoever
 * replaces it has to put the earlier one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSURL.h"

namespace {

TEST(PrintedForms, Doubles) {
  struct Case {
    double value;
    const char* text;
  };
  // Digits are the fewest that read back as the same double. Whole numbers stay in plain notation
  // up to 2^53 = 9007199254740992, and the next double, ending in 994, switches to an exponent. At
  // the small end 0.0001 is still plain and 1.25e-05 is not.
  const Case cases[] = {
      {464.0, "464.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {0.0001, "0.0001"},
      {0.000125, "0.000125"},
      {1.25e-05, "1.25e-05"},
      {1250000000000000.0, "1250000000000000.0"},
      {9007199254740992.0, "9007199254740992.0"},
      {9007199254740994.0, "9.007199254740994e+15"},
      {1e16, "1e+16"},
      {1.25e16, "1.25e+16"},
      {3.141592653589793, "3.141592653589793"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const Case& k : cases) EXPECT_EQ(pw::describe(k.value), k.text);
  // Floats are described in their own precision: 0.1f is not widened to 0.10000000149, and plain
  // notation ends at 2^24 = 16777216.
  EXPECT_EQ(pw::describe(17.0f), "17.0");
  EXPECT_EQ(pw::describe(0.1f), "0.1");
  EXPECT_EQ(pw::describe(16777216.0f), "16777216.0");
  EXPECT_EQ(pw::describe(33554432.0f), "3.3554432e+07");
}

TEST(PrintedForms, ValuesOptionalsArrays) {
  const NSURL docs = NSURL::fileURLWithPath("/h/Documents", true);
  const NSURL file = NSURL::fileURLWithPath("/h/Documents/a b.txt", false);
  EXPECT_EQ(pw::describe(5), "5");
  EXPECT_EQ(pw::describe(NSInteger{-12}), "-12");
  EXPECT_EQ(pw::describe(true), "true");
  // Text is bare on its own, but quoted and escaped inside an optional or an array.
  EXPECT_EQ(pw::describe("text"), "text");
  EXPECT_EQ(pw::describe(NSString(u"caf\u00e9")), "caf\u00e9");
  EXPECT_EQ(pw::describe(std::optional<int>(5)), "Optional(5)");
  EXPECT_EQ(pw::describe(std::optional<std::string>("a")), "Optional(\"a\")");
  EXPECT_EQ(pw::describe(std::optional<double>()), "nil");
  EXPECT_EQ(pw::describe(std::vector<NSURL>{docs}), "[file:///h/Documents/]");
  EXPECT_EQ(pw::describe(std::vector<NSURL>{file, docs}), "[file:///h/Documents/a%20b.txt, file:///h/Documents/]");
  EXPECT_EQ(pw::describe(std::vector<std::string>{"a", "b\"c\n"}), "[\"a\", \"b\\\"c\\n\"]");
  EXPECT_EQ(pw::describe(std::vector<NSString>{u"x"}), "[\"x\"]");
  EXPECT_EQ(pw::describe(std::vector<double>{}), "[]");
  EXPECT_EQ(pw::describe(std::vector<double>{1, 0.5}), "[1.0, 0.5]");
  EXPECT_EQ(pw::describe(NSDate::dateWithTimeIntervalSince1970(1709629650)), "2024-03-05 09:07:30 +0000");
  EXPECT_EQ(pw::describe(NSError(NSCocoaErrorDomain, 4)), "Error Domain=NSCocoaErrorDomain Code=4 \"(null)\"");
}

TEST(Console, PrintJoinsWithSpacesAndCaptureSplitsLines) {
  std::vector<std::string> outer;
  // The lambda refers to a local vector, so the earlier sink is kept here and must be back in
  // place before that vector goes away.
  auto previous = pw::setConsoleSink([&](std::string_view l) { outer.emplace_back(l); });
  {
    // While this object lives, output reaches it and not the outer sink, which is why outer holds
    // "after" alone.
    pw::ConsoleCapture capture;
    pw::print("Path:-", std::vector<NSURL>{NSURL::fileURLWithPath("/d", true)});
    pw::print("count", 3, 464.0, std::optional<int>());
    pw::print();
    pw::consoleWrite("one\ntwo");
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"Path:- [file:///d/]", "count 3 464.0 nil", "", "one", "two"}));
    // Lines are joined by newlines with none at the end; the empty print() shows up as a doubled
    // one.
    EXPECT_EQ(capture.text(), "Path:- [file:///d/]\ncount 3 464.0 nil\n\none\ntwo");
  }
  pw::print("after");
  EXPECT_EQ(outer, (std::vector<std::string>{"after"})) << "the capture restores the previous sink";
  pw::setConsoleSink(std::move(previous));
}

}  // namespace
