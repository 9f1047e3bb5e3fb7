// The styling properties that storyboards set on views and buttons: each is
// a view onto the layer (or the button's image view), by code and by key path.
#include <gtest/gtest.h>

#include <string>

#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIView.h"
#include "platform/UIKit/UIViewController.h"
#include "tests/support/UICoreSupport.h"

namespace {

TEST(ViewProperties, KeyPathsReadAndWriteTheLayer) {
  auto v = std::make_shared<UIView>();
  // Writes go through the view's key paths and are read back from this one layer object, which
  // proves that the view passes them on.
  const CALayer& layer = *v->layer();
  ASSERT_TRUE(pw::setValueForKeyPath(*v, "cornerRadius", 12.0));
  EXPECT_EQ(layer.cornerRadius(), 12);
  EXPECT_EQ(pw::valueForKeyPath(*v, "cornerRadius")->number(), 12);
  EXPECT_FALSE(layer.masksToBounds());  // the setter switches nothing else on

  ASSERT_TRUE(pw::setValueForKeyPath(*v, "borderWidth", 2.5));
  EXPECT_EQ(layer.borderWidth(), 2.5);
  ASSERT_TRUE(pw::setValueForKeyPath(*v, "shadowRadius", 5.0));
  EXPECT_EQ(layer.shadowRadius(), 5);
  // The value arrives as a double and is stored as a float, so it is compared with float
  // tolerance; 0.06 has no exact form in either type.
  ASSERT_TRUE(pw::setValueForKeyPath(*v, "shadowOpacity", 0.06));
  EXPECT_FLOAT_EQ(layer.shadowOpacity(), 0.06f);
  EXPECT_FLOAT_EQ(v->shadowOpacity(), 0.06f);
  ASSERT_TRUE(pw::setValueForKeyPath(*v, "shadowOffset", pw::KeyValue::of(CGSize{0, 4})));
  EXPECT_EQ(layer.shadowOffset(), (CGSize{0, 4}));
  EXPECT_EQ(v->shadowOffset(), (CGSize{0, 4}));

  // Colours: a colour reaches the layer, nil clears it and reads back as nil.
  for (const char* key : {"borderColor", "shadowColor"}) {
    SCOPED_TRACE(key);
    const std::string k = key;
    // Reads the layer anew on each call, so the same checks serve both keys before and after
    // clearing.
    auto layerColour = [&] { return k == "borderColor" ? layer.borderColor() : layer.shadowColor(); };
    ASSERT_TRUE(pw::setValueForKeyPath(*v, key, pw::KeyValue::of(UIColor::blueColor())));
    EXPECT_EQ(layerColour(), UIColor::blueColor());
    // A default KeyValue is nil. Setting it must succeed and leave no colour at all, which for
    // shadowColor differs from the black a new layer starts with.
    ASSERT_TRUE(pw::setValueForKeyPath(*v, key, pw::KeyValue()));
    EXPECT_FALSE(layerColour());
    EXPECT_TRUE(pw::valueForKeyPath(*v, key)->isNil());
  }
  EXPECT_FALSE(v->borderColor());
  v->setShadowColor(UIColor::redColor());
  EXPECT_EQ(v->shadowColor(), UIColor::redColor());
}

// The key path takes a raw integer, turns it into the enum and applies it to the inner image view.
// A plain UIView has no such key, so the setter returns false there.
TEST(ViewProperties, ImageContentModeIsTheButtonImageViews) {
  auto b = std::make_shared<UIButton>();
  EXPECT_EQ(b->imageContentMode(), UIViewContentMode::scaleToFill);
  ASSERT_TRUE(pw::setValueForKeyPath(*b, "imageContentMode", NSInteger{1}));  // scaleAspectFit
  EXPECT_EQ(b->imageView()->contentMode(), UIViewContentMode::scaleAspectFit);
  EXPECT_EQ(b->imageContentMode(), UIViewContentMode::scaleAspectFit);
  EXPECT_EQ(b->contentMode(), UIViewContentMode::scaleToFill);  // the button's own mode stays
  // Only buttons have it.
  EXPECT_FALSE(pw::setValueForKeyPath(*std::make_shared<UIView>(), "imageContentMode", NSInteger{4}));
}

TEST(ViewProperties, AStoryboardSetsThemAsRuntimeAttributes) {
  // Must exist before the storyboard is loaded, since it gathers what goes wrong on the way and is
  // read only at the end.
  pw::test::StoryboardProblems problems;
  // Covers the number, color and size attribute types, and a nested button whose key path exists
  // on that class only.
  const std::string xml = R"(<storyboard initialScene="s">
    <scene id="s" class="UIViewController">
      <view id="root" frame="0 0 100 100">
        <attribute keyPath="cornerRadius" type="number" value="30"/>
        <attribute keyPath="borderColor" type="color" red="1" green="0" blue="0" alpha="1"/>
        <attribute keyPath="shadowOffset" type="size" width="0" height="4"/>
        <view id="b" class="UIButton" frame="0 0 10 10">
          <attribute keyPath="imageContentMode" type="number" value="1"/>
        </view>
      </view>
    </scene></storyboard>)";
  auto sb = UIStoryboard::storyboardWithXML(xml);
  ASSERT_NE(sb, nullptr);
  auto vc = std::dynamic_pointer_cast<UIViewController>(sb->instantiateInitialViewController());
  ASSERT_NE(vc, nullptr);
  auto root = vc->view();
  EXPECT_EQ(root->layer()->cornerRadius(), 30);
  EXPECT_EQ(root->layer()->borderColor(), UIColor::colorWithRed(1, 0, 0, 1));
  EXPECT_EQ(root->layer()->shadowOffset(), (CGSize{0, 4}));
  // at(0) throws if the nested view is missing, and the cast gives null if it was built as another
  // class.
  auto button = std::dynamic_pointer_cast<UIButton>(root->subviews().at(0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->imageView()->contentMode(), UIViewContentMode::scaleAspectFit);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(problems.list().empty()) << problems.list().front();
}

}  // namespace
