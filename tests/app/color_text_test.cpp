#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ColorText.h"

namespace {

struct HexCase {
  const char16_t* text;
  int red, green, blue;  // 0...255
};

class FromHexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(FromHexText, GivesTheOpaqueColourOfTheLowest24Bits) {
  const HexCase& c = GetParam();
  const UIColor colour = fromHexText(c.text);
  EXPECT_EQ(colour.colorSpace(), UIColor::ColorSpace::rgb);
  EXPECT_DOUBLE_EQ(colour.red(), c.red / 255.0);
  EXPECT_DOUBLE_EQ(colour.green(), c.green / 255.0);
  EXPECT_DOUBLE_EQ(colour.blue(), c.blue / 255.0);
  EXPECT_EQ(colour.alpha(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Texts, FromHexText,
                         ::testing::Values(HexCase{u"#0078E5", 0, 120, 229}, HexCase{u"#586877", 88, 104, 119},
                                           // Lower case, blanks and line breaks around.
                                           HexCase{u" \t#0078e5 \n", 0, 120, 229},
                                           // Without "#"; with a "0x" prefix, before or after the "#".
                                           HexCase{u"586877", 88, 104, 119}, HexCase{u"0x0078E5", 0, 120, 229},
                                           HexCase{u"#0X586877", 88, 104, 119},
                                           // Fewer digits are a smaller number; reading stops at the first non-digit.
                                           HexCase{u"#00000", 0, 0, 0}, HexCase{u"#AB", 0, 0, 171},
                                           HexCase{u"#12 34 56", 0, 0, 18},
                                           // More digits: the higher bits are ignored.
                                           HexCase{u"#12345678", 52, 86, 120},
                                           // Nothing readable: black. A bare "0x" reads as the number 0.
                                           HexCase{u"", 0, 0, 0}, HexCase{u"#", 0, 0, 0}, HexCase{u"#GGHHII", 0, 0, 0},
                                           HexCase{u"0x", 0, 0, 0}, HexCase{u"-#FFFFFF", 0, 0, 0},
                                           // Past 64 bits the number saturates at all ones instead of wrapping to 0.
                                           HexCase{u"#1000000000000000000", 255, 255, 255},
                                           HexCase{u"#FFFFFFFFFFFFFFFFFFFFFFFF", 255, 255, 255}));

}  // namespace
