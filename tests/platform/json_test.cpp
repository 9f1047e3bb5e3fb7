// JSON text to values and back: the grammar, strings in UTF-16, the depth
// limit, and the errors a reader reports.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/Foundation/NSJSONSerialization.h"

namespace {

// Checks NSJSONSerialization in both directions through two helpers, read from text to
// pw::JSONValue and write from a value back to text. One test sends text through both and compares
// the result; the others cover refused text, nesting depth, and what the writer escapes or
// refuses.
std::optional<pw::JSONValue> read(const std::string& text, NSError* error = nullptr) {
  return NSJSONSerialization::JSONObjectWithData(NSData::fromString(text), error);
}

std::string write(const pw::JSONValue& v) {
  auto data = NSJSONSerialization::dataWithJSONObject(v);
  return data ? std::string(data->view()) : "<none>";
}

TEST(JSON, ReadsEveryKindAndWritesItBackCompactly) {
  struct Case {
    const char* text;
    const char* written;
  };
  for (const Case& c : std::vector<Case>{
           {R"( {"a" : [1, -2.5, 1e3, true, false, null], "b": {"c": "d"}} )",
            R"({"a":[1,-2.5,1000,true,false,null],"b":{"c":"d"}})"},
           {R"({"k":1,"j":2,"k":3})", R"({"k":3,"j":2})"},  // a repeated key keeps its first place
           {R"("tab\t quote\" slash\/ back\\ nl\n \u00e9\ud83d\ude00")", R"("tab\t quote\" slash/ back\\ nl\n é😀")"},
           {R"("\u0001")", R"("\u0001")"},
           {"0", "0"},
           {"[]", "[]"},
       }) {
    SCOPED_TRACE(c.text);
    NSError error;
    auto v = read(c.text, &error);
    ASSERT_TRUE(v) << error.description();
    EXPECT_EQ(write(*v), c.written);
  }
  auto v = read(R"({"s":"\ud83d\ude00"})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->member(u"s")->string, u"\U0001F600");
  EXPECT_EQ(v->member(u"t"), nullptr);
}

TEST(JSON, RefusesTextThatIsNoJSON) {
  // Among these, \xC3\x28 is not valid UTF-8, and 1e999 follows the grammar but exceeds the
  // largest double, about 1.8e308.
  for (const std::string text :
       {"",        " ",         "{",        R"({"a":})",    R"({"a" 1})", R"({a:1})", "[1,]", "[1 2]",
        "01",      "1.",        "-",        "1e",           "+1",         "tru",      "nul",  "\"open",
        "\"\\x\"", "\"\\u12\"", "\"a\nb\"", "\"\xC3\x28\"", "1 2",        "1e999",    "{} x"}) {
    SCOPED_TRACE(text);
    NSError error;
    EXPECT_FALSE(read(text, &error));
    EXPECT_EQ(error.domain(), NSCocoaErrorDomain);
    EXPECT_EQ(error.code(), NSPropertyListReadCorruptError);
    EXPECT_NE(error.valueForKey(NSDebugDescriptionErrorKey), nullptr);
  }
}

TEST(JSON, NestingStopsAt512Levels) {
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
  };
  EXPECT_TRUE(read(nested(513)));  // the outermost value and 512 levels inside it
  EXPECT_FALSE(read(nested(514)));
  EXPECT_FALSE(read(nested(100000)));  // refused without running out of stack
}

TEST(JSON, WritingEscapesWhatTextCannotHoldAndRefusesNonFiniteNumbers) {
  // The literal is split because b is a hex digit and would otherwise be read as part of \xD800.
  // That lone surrogate has no UTF-8 form, so it must come out as an escape.
  EXPECT_EQ(write(pw::JSONValue::makeString(NSString(u"a\xD800"
                                                     u"b\x1F"))),
            R"("a\ud800b\u001f")");
  // Built by hand, since read refuses numbers that overflow and so cannot supply an infinity.
  pw::JSONValue inf;
  inf.kind = pw::JSONValue::Kind::number;
  inf.number = std::numeric_limits<double>::infinity();
  NSError error;
  EXPECT_FALSE(NSJSONSerialization::dataWithJSONObject(inf, &error));
  EXPECT_EQ(error.code(), NSPropertyListReadCorruptError);
}

}  // namespace
