/*
 * Checks UIColor and UIFont purely through their public calls: values, equality and printed text
 * for colours, then lookup, trait changes and catalogue contents for fonts. Larger checks are
 * tables whose rows run through one loop, with SCOPED_TRACE naming the row in a failure message.
 * Colours are compared without shared state, but named font lookups read one process-wide
 * catalogue. The last test swaps that catalogue and has to bring the usual one back before it
 * ends, since the other font tests expect it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIFont.h"
#include "tests/support/TempFolder.h"

namespace {

// ---- colours -----------------------------------------------------------------

TEST(Color, StandardValuesAndPrintedForms) {
  // Components are listed as red, green and blue even for a colour in the gray space, because the
  // loop reads every row through getRed. A grey therefore repeats its white value: lightGray is
  // 2/3 in all three channels but prints that number once, followed by its alpha.
  struct Case {
    const char* label;
    UIColor color;
    UIColor::ColorSpace space;
    double r, g, b, a;
    const char* printed;  // nullptr: not checked here
  } cases[] = {
      {"black", UIColor::blackColor(), UIColor::ColorSpace::gray, 0, 0, 0, 1, "UIExtendedGrayColorSpace 0 1"},
      {"white", UIColor::whiteColor(), UIColor::ColorSpace::gray, 1, 1, 1, 1, "UIExtendedGrayColorSpace 1 1"},
      {"gray", UIColor::grayColor(), UIColor::ColorSpace::gray, 0.5, 0.5, 0.5, 1, "UIExtendedGrayColorSpace 0.5 1"},
      {"lightGray", UIColor::lightGrayColor(), UIColor::ColorSpace::gray, 2 / 3.0, 2 / 3.0, 2 / 3.0, 1,
       "UIExtendedGrayColorSpace 0.666667 1"},
      {"darkGray", UIColor::darkGrayColor(), UIColor::ColorSpace::gray, 1 / 3.0, 1 / 3.0, 1 / 3.0, 1, nullptr},
      {"clear", UIColor::clearColor(), UIColor::ColorSpace::gray, 0, 0, 0, 0, "UIExtendedGrayColorSpace 0 0"},
      {"blue", UIColor::blueColor(), UIColor::ColorSpace::rgb, 0, 0, 1, 1, "UIExtendedSRGBColorSpace 0 0 1 1"},
      {"purple", UIColor::purpleColor(), UIColor::ColorSpace::rgb, 0.5, 0, 0.5, 1,
       "UIExtendedSRGBColorSpace 0.5 0 0.5 1"},
      {"systemPink", UIColor::systemPinkColor(), UIColor::ColorSpace::rgb, 1, 45 / 255.0, 85 / 255.0, 1, nullptr},
      {"systemBlue", UIColor::systemBlueColor(), UIColor::ColorSpace::rgb, 0, 122 / 255.0, 1, 1, nullptr},
      {"systemGray", UIColor::systemGrayColor(), UIColor::ColorSpace::rgb, 142 / 255.0, 142 / 255.0, 147 / 255.0, 1,
       nullptr},
      {"label", UIColor::labelColor(), UIColor::ColorSpace::gray, 0, 0, 0, 1, nullptr},
      {"secondaryLabel", UIColor::secondaryLabelColor(), UIColor::ColorSpace::rgb, 60 / 255.0, 60 / 255.0, 67 / 255.0,
       0.6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.color.colorSpace(), c.space);
    double r, g, b, a;
    // Gray-space colours have to answer this too, spreading their white value over the three
    // channels, so darkGray gives 1/3, 1/3, 1/3.
    EXPECT_TRUE(c.color.getRed(&r, &g, &b, &a));
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so fractions such as
    // 45 / 255.0 need not be computed in the same way on both sides.
    EXPECT_DOUBLE_EQ(r, c.r);
    EXPECT_DOUBLE_EQ(g, c.g);
    EXPECT_DOUBLE_EQ(b, c.b);
    EXPECT_DOUBLE_EQ(a, c.a);
    // Success depends on the stored space, not on equal channels or the name: systemGray is held
    // as RGB and must fail here. Null out-pointers are accepted when the caller only wants the
    // answer.
    EXPECT_EQ(c.color.getWhite(nullptr, nullptr), c.space == UIColor::ColorSpace::gray);
    if (c.printed) {
      EXPECT_EQ(c.color.description(), c.printed);
    }
  }
  // A system colour prints an object address, which can change between runs, so just the text
  // before and after it is compared. rfind with position 0 can match at the very start only, which
  // makes it a "starts with" test.
  const std::string blue = UIColor::systemBlueColor().description();
  EXPECT_EQ(blue.rfind("<UIDynamicSystemColor: 0x", 0), 0u) << blue;
  EXPECT_TRUE(blue.ends_with("; name = systemBlueColor>")) << blue;
}

TEST(Color, AlphaVariantsSystemNamesAndEquality) {
  // The alpha variant keeps the space and the other components. Purple stays RGB and prints four
  // numbers, while grey stays gray and prints its white 0.5 and the new alpha 0.25.
  UIColor half = UIColor::purpleColor().colorWithAlphaComponent(0.5);
  EXPECT_EQ(half, UIColor::colorWithRed(0.5, 0, 0.5, 0.5));
  EXPECT_EQ(half.description(), "UIExtendedSRGBColorSpace 0.5 0 0.5 0.5");
  EXPECT_EQ(UIColor::grayColor().colorWithAlphaComponent(0.25).description(), "UIExtendedGrayColorSpace 0.5 0.25");

  // A system colour is not the plain colour with its values; its alpha
  // variant is a plain colour.
  UIColor pink = UIColor::systemPinkColor();
  EXPECT_EQ(pink.systemColorName(), "systemPinkColor");
  EXPECT_NE(pink, UIColor::colorWithRed(pink.red(), pink.green(), pink.blue(), 1));
  // Even alpha 1, which changes none of the numbers, gives a colour without the system name, so it
  // equals the plain colour that the line above found different.
  EXPECT_EQ(pink.colorWithAlphaComponent(1), UIColor::colorWithRed(pink.red(), pink.green(), pink.blue(), 1));
  EXPECT_TRUE(pink.colorWithAlphaComponent(0.3).systemColorName().empty());
  // Grey and RGB with the same values differ, like on the platform.
  EXPECT_NE(UIColor::grayColor(), UIColor::colorWithRed(0.5, 0.5, 0.5, 1));

  // Lookup takes the name with its "Color" ending and returns the system colour itself, name
  // included, or the comparison would fail. An ordinary colour such as blackColor is not in that
  // set and gives no value.
  EXPECT_EQ(UIColor::colorWithSystemName("labelColor"), UIColor::labelColor());
  EXPECT_FALSE(UIColor::colorWithSystemName("blackColor").has_value());
}

TEST(Color, HueSaturationBrightness) {
  // Hue is a fraction of a full turn, so 0 and 1 are the same red and 2/3, or 240 degrees, is
  // blue.
  EXPECT_EQ(UIColor::colorWithHue(0, 1, 1, 1), UIColor::redColor());
  EXPECT_EQ(UIColor::colorWithHue(1, 1, 1, 1), UIColor::redColor());
  EXPECT_EQ(UIColor::colorWithHue(2 / 3.0, 1, 1, 1), UIColor::blueColor());
  double h, s, v, a;
  // Purple is (0.5, 0, 0.5). Its largest channel gives brightness 0.5, its smallest is 0 so
  // saturation is (0.5 - 0) / 0.5 = 1, and equal red and blue lie halfway between blue at 4/6 and
  // red at 6/6, hence 5/6.
  ASSERT_TRUE(UIColor::purpleColor().getHue(&h, &s, &v, &a));
  EXPECT_DOUBLE_EQ(h, 5 / 6.0);
  EXPECT_DOUBLE_EQ(s, 1);
  EXPECT_DOUBLE_EQ(v, 0.5);
}

// ---- fonts -------------------------------------------------------------------

TEST(Font, LookupByExactName) {
  // The text asked for may be a face name or a family name, and the face found can be called
  // something else: "Arial" leads to ArialMT. Case and blanks count, so a near miss finds nothing
  // and no substitute font is returned.
  struct Case {
    const char16_t* name;
    const char16_t* fontName;  // nullptr: no such font
    const char16_t* family;
  } cases[] = {
      {u"Helvetica", u"Helvetica", u"Helvetica"},
      {u"Helvetica Neue", u"HelveticaNeue", u"Helvetica Neue"},  // a family name gives its first font
      {u"HelveticaNeue-Bold", u"HelveticaNeue-Bold", u"Helvetica Neue"},
      {u"Arial", u"ArialMT", u"Arial"},
      {u"DIN Alternate", u"DINAlternate-Bold", u"DIN Alternate"},
      {u".SFUI-Regular", u".SFUI-Regular", u".AppleSystemUIFont"},
      {u"Helvetica Neue ", nullptr, nullptr},  // the trailing blank
      {u"helvetica", nullptr, nullptr},
      {u"", nullptr, nullptr},
      {u"InterVariable", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.name));
    auto font = UIFont::fontWithName(c.name, 15);
    // ASSERT leaves the whole test, not just this row, because the lines below use the optional's
    // content.
    ASSERT_EQ(font.has_value(), c.fontName != nullptr);
    if (!font) continue;
    EXPECT_EQ(font->fontName(), c.fontName);
    EXPECT_EQ(font->familyName(), c.family);
    EXPECT_EQ(font->pointSize(), 15);
  }
}

TEST(Font, SystemFontsAndPrintedForm) {
  UIFont regular = UIFont::systemFontOfSize(17);
  UIFont bold = UIFont::boldSystemFontOfSize(14.5);
  UIFont italic = UIFont::italicSystemFontOfSize(16);
  EXPECT_EQ(regular.fontName(), u".SFUI-Regular");
  EXPECT_EQ(bold.fontName(), u".SFUI-Semibold");
  EXPECT_EQ(italic.fontName(), u".SFUI-RegularItalic");
  EXPECT_EQ(bold.pointSize(), 14.5);
  EXPECT_TRUE(regular.isSystemFont());
  // The bold system font is the Semibold face, yet it reports the bold trait; code should ask for
  // traits and not search the face name for "Bold".
  EXPECT_EQ(bold.symbolicTraits(), UIFontDescriptorTraitBold);
  EXPECT_EQ(regular, UIFont::systemFontOfSize(17));
  EXPECT_NE(regular, UIFont::systemFontOfSize(17.5));

  // Cuts off everything up to and including "> ", which holds the varying address, and leaves the
  // part that can be compared exactly.
  auto tail = [](const UIFont& f) {
    std::string d = f.description();
    EXPECT_EQ(d.rfind("<UICTFont: 0x", 0), 0u) << d;
    return d.substr(d.find("> ") + 2);
  };
  EXPECT_EQ(tail(regular),
            "font-family: \".SFUI-Regular\"; font-weight: normal; font-style: normal; font-size: 17.00pt");
  // System fonts print their face name as font-family, whereas the Helvetica Neue font below
  // prints its family name. The size has two decimals in both forms.
  EXPECT_EQ(tail(bold), "font-family: \".SFUI-Semibold\"; font-weight: bold; font-style: normal; font-size: 14.50pt");
  EXPECT_EQ(tail(*UIFont::fontWithName(u"HelveticaNeue-BoldItalic", 12)),
            "font-family: \"Helvetica Neue\"; font-weight: bold; font-style: italic; font-size: 12.00pt");
}

TEST(Font, TraitVariantsReplaceTraitsAndCanFail) {
  constexpr auto B = UIFontDescriptorTraitBold, I = UIFontDescriptorTraitItalic;
  // The traits are the full set wanted, not an addition. A face that already has exactly that set
  // is kept, which is why Light with 0 stays Light and does not become the regular face. Without a
  // matching face in the family there is no descriptor: ArialRoundedMTBold cannot be made
  // non-bold.
  struct Case {
    const char16_t* from;
    UIFontDescriptorSymbolicTraits traits;
    const char16_t* expected;  // nullptr: the family has no such face
  } cases[] = {
      {u"HelveticaNeue", B, u"HelveticaNeue-Bold"},
      {u"HelveticaNeue-Bold", I, u"HelveticaNeue-Italic"},  // replaces, does not add
      {u"HelveticaNeue-Bold", B | I, u"HelveticaNeue-BoldItalic"},
      {u"HelveticaNeue-BoldItalic", 0, u"HelveticaNeue"},
      {u"HelveticaNeue-Light", 0, u"HelveticaNeue-Light"},  // already has those traits
      {u"Avenir-Book", B, u"Avenir-Heavy"},
      {u"Courier", I, u"Courier-Oblique"},
      {u".SFUI-Regular", B, u".SFUI-Semibold"},
      {u".SFUI-Semibold", B | I, u".SFUI-SemiboldItalic"},
      {u"AlNile", I, nullptr},
      {u"AppleSymbols", B, nullptr},
      {u"ArialRoundedMTBold", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.from));
    UIFont font = *UIFont::fontWithName(c.from, 20);
    auto descriptor = font.fontDescriptor().fontDescriptorWithSymbolicTraits(c.traits);
    ASSERT_EQ(descriptor.has_value(), c.expected != nullptr);
    if (!descriptor) continue;
    // Size 0 means "use the descriptor's size", so the 20 points of the starting font carry
    // through; any other size, like the 9 below, overrides it.
    UIFont variant = UIFont::fontWithDescriptor(*descriptor, 0);
    EXPECT_EQ(variant.fontName(), c.expected);
    EXPECT_EQ(variant.pointSize(), 20);
    EXPECT_EQ(variant.familyName(), font.familyName());
    EXPECT_EQ(UIFont::fontWithDescriptor(*descriptor, 9).pointSize(), 9);
  }
}

TEST(Font, CatalogueOrder) {
  std::vector<NSString> families = UIFont::familyNames();
  // ASSERT guards front() and back(), which are undefined on an empty vector.
  ASSERT_GT(families.size(), 50u);
  EXPECT_EQ(families.front(), u"Academy Engraved LET");
  EXPECT_EQ(families.back(), u"Zapfino");
  // Folds case for comparison only. The cast matters because std::tolower is undefined for
  // negative values other than EOF, and bytes of non-ASCII UTF-8 are negative where char is
  // signed.
  auto folded = [](const NSString& s) {
    std::string out = pw::toUTF8(s);
    for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
  };
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end(),
                             [&](const NSString& a, const NSString& b) { return folded(a) < folded(b); }));
  // The system family is left out of the list although its faces can be found by name and report
  // it as their family.
  EXPECT_EQ(std::find(families.begin(), families.end(), u".AppleSystemUIFont"), families.end());
  // "Didot" before "DIN Alternate": the order ignores case.
  EXPECT_LT(std::find(families.begin(), families.end(), u"Didot"),
            std::find(families.begin(), families.end(), u"DIN Alternate"));

  // Faces come in catalogue order, not alphabetical order, and the first is the one a lookup by
  // family name returns.
  EXPECT_EQ(UIFont::fontNamesForFamilyName(u"Arial"),
            (std::vector<NSString>{u"ArialMT", u"Arial-ItalicMT", u"Arial-BoldMT", u"Arial-BoldItalicMT"}));
  EXPECT_TRUE(UIFont::fontNamesForFamilyName(u"Arial ").empty());
  // Every family's fonts are found by name and belong to it.
  for (const NSString& family : families) {
    for (const NSString& name : UIFont::fontNamesForFamilyName(family)) {
      auto font = UIFont::fontWithName(name, 10);
      ASSERT_TRUE(font) << pw::toUTF8(name);
      EXPECT_EQ(font->familyName(), family);
    }
  }
}

TEST(Font, CatalogueFileCanBeReplaced) {
  UIFont before = *UIFont::fontWithName(u"Helvetica", 12);
  const pw::test::TempFolder folder;
  std::string path = (folder / "catalogue_test.txt").string();
  {
    // The enclosing block closes the stream, so the text is flushed to disk before the catalogue
    // is read from that path.
    std::ofstream out(path);
    // A line starting with # and a blank line are skipped, an unindented line opens a family, and
    // a line indented by spaces or a tab adds a face to it, optionally followed by its traits.
    out << "# two families\n"
           "Beta Sans\n"
           "    BetaSans-Regular\n"
           "\tBetaSans-Bold   bold\n"
           "\n"
           "Alpha\n"
           "    Alpha-Book\n"
           "    Alpha-Oblique italic\n"
           "    Alpha-Book\n";  // a repeated name counts once
  }
  pw::setFontCataloguePath(path);
  // Families keep the order of the file and are not sorted on reading: Beta Sans stays ahead of
  // Alpha.
  EXPECT_EQ(UIFont::familyNames(), (std::vector<NSString>{u"Beta Sans", u"Alpha"}));
  EXPECT_EQ(UIFont::fontNamesForFamilyName(u"Alpha"), (std::vector<NSString>{u"Alpha-Book", u"Alpha-Oblique"}));
  // The new catalogue replaces the old one completely; nothing is merged.
  EXPECT_FALSE(UIFont::fontWithName(u"Helvetica", 12).has_value());
  auto bold = UIFont::fontWithName(u"Beta Sans", 12)
                  ->fontDescriptor()
                  .fontDescriptorWithSymbolicTraits(UIFontDescriptorTraitBold);
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->fontName(), u"BetaSans-Bold");
  EXPECT_EQ(before.familyName(), u"Helvetica");  // fonts made before keep working

  // An unreadable path leaves no families at all, and the catalogue loaded just before does not
  // linger. System fonts still work because they do not depend on it.
  pw::setFontCataloguePath((folder / "no-such-catalogue.txt").string());
  EXPECT_TRUE(UIFont::familyNames().empty());
  EXPECT_EQ(UIFont::systemFontOfSize(12).fontName(), u".SFUI-Regular");

  // The path is a process-wide setting, so without this call later tests in the same run would
  // look for their fonts in an empty catalogue.
  pw::setFontCataloguePath("");
  EXPECT_TRUE(UIFont::fontWithName(u"Helvetica", 12).has_value());
}

}  // namespace
