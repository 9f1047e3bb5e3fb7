/*
 * Converts text between UTF-8 and UTF-16 in both directions: valid text must survive the round
 * trip, while an invalid byte or a lone surrogate becomes U+FFFD.
 */
#include <gtest/gtest.h>

#include "platform/Foundation/NSString.h"

TEST(UTFConversion, RoundTripsNonASCIIAndEmoji) {
  const std::string utf8 = "caf\xC3\xA9 \xF0\x9F\x98\x80";  // "café 😀"
  NSString text = pw::fromUTF8(utf8);
  EXPECT_EQ(text.size(), 7u);  // the emoji is a surrogate pair
  EXPECT_EQ(pw::toUTF8(text), utf8);
}

TEST(UTFConversion, IllFormedInputBecomesReplacementCharacter) {
  EXPECT_EQ(pw::fromUTF8("a\xFF"
                         "b"),
            u"a\uFFFDb");
  NSString lone{u'x', char16_t(0xD800)};
  EXPECT_EQ(pw::toUTF8(lone), "x\xEF\xBF\xBD");
}
