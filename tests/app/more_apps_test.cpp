// The more-apps screen on the device: as the app stands (two empty lists),
// its items when something fills the lists (names, images, the console line
// of an unreadable image), taps that open a store page, the item size, and
// the promoted-app record's coding.

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MoreAppViewController.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/UIApplication.h"
#include "tests/app/EditorTestSupport.h"
#include "tests/support/TempContainer.h"
#include "tests/support/UICoreSupport.h"

namespace pw::test {
namespace {

// The three arguments are the fields that the tests vary; one that is passed without a value stays
// absent in the record.
MoreAppData app(std::optional<NSString> name, std::optional<NSString> image, std::optional<NSString> storeId) {
  MoreAppData d;
  d.app_id = u"7";
  d.app_name = std::move(name);
  d.page_app_img = std::move(image);
  d.appstore_id = std::move(storeId);
  return d;
}

// A PNG file of w x h pixels.
void writePng(const std::string& path, int w, int h) {
  // The pixels do not matter, but the size does: 3 x 2 is compared later to prove that this very
  // image was loaded.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

std::string fileAddress(const std::string& path) { return NSURL::fileURLWithPath(path).absoluteString(); }

class MoreApps : public EditorTest {
 protected:
  void TearDown() override {
    // The screen is let go before the base class takes the device down, and the settings are reset
    // so that an address set by one test cannot reach the next.
    screen_.reset();
    pw::resetServiceSettings();
    EditorTest::TearDown();
  }

  // The screen from the storyboard, its lists filled by `fill` before it
  // loads, pushed over the first editor and shown.
  void open(const std::function<void(MoreAppViewController&)>& fill = {}) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // The collector is created before the storyboard is read, so that problems met while making
    // the screen, loading its view or showing it are in the list checked below.
    StoryboardProblems problems;
    screen_ = UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<MoreAppViewController>(
        u"MoreAppViewController");
    ASSERT_NE(screen_, nullptr);
    // The lists must be filled before the push, because pushing is what makes the screen load and
    // ask for its items.
    if (fill) fill(*screen_);
    editor()->navigationController()->pushViewController(screen_, true);
    ASSERT_TRUE(h().wait(0));
    ASSERT_EQ(h().top<MoreAppViewController>(), screen_);
    EXPECT_EQ(problems.list(), std::vector<std::string>{});
    // Lines written during launch and loading are dropped, so the tests can compare the console
    // exactly.
    h().clearConsole();
  }

  template <class Cell>
  Ref<Cell> cell(const IBOutlet<UICollectionView>& list, NSInteger item) {
    // Null when the list has no cell on display for the item or when the cell is of another class.
    return std::dynamic_pointer_cast<Cell>(list->cellForItemAtIndexPath(NSIndexPath{0, item}));
  }

  Ref<MoreAppViewController> screen_;
  TempContainer files_;
};

TEST_F(MoreApps, AsTheAppStandsBothListsAreEmptyUnderAShadowedHeader) {
  ASSERT_NO_FATAL_FAILURE(open());
  MoreAppViewController& s = *screen_;
  EXPECT_TRUE(s.CollectionViewActivityIndicator->isHidden());
  EXPECT_FALSE(s.CollectionViewActivityIndicator->isAnimating());
  // The loop goes over pointers to the outlets, so both lists pass through the same checks and
  // neither outlet is copied.
  for (const auto* list : {&s.RecommendedAppCollectionView, &s.TopRatedAppCollectionView}) {
    EXPECT_EQ((*list)->numberOfItemsInSection(0), 0);
    EXPECT_TRUE((*list)->visibleCells().empty());
    // The screen is cast to each interface because the pointer to a base part of an object can
    // differ from the pointer to the object itself.
    EXPECT_EQ((*list)->dataSource().get(), static_cast<UICollectionViewDataSource*>(screen_.get()));
    EXPECT_EQ((*list)->delegate().get(), static_cast<UICollectionViewDelegate*>(screen_.get()));
  }
  // The tag tells the two lists apart: zero for the recommended apps, any other value for the
  // top-rated ones.
  EXPECT_EQ(s.RecommendedAppCollectionView->tag(), 0);
  EXPECT_NE(s.TopRatedAppCollectionView->tag(), 0);

  const auto& header = s.HeaderView->layer();
  EXPECT_EQ(header->shadowColor(), UIColor::blackColor());
  EXPECT_FLOAT_EQ(header->shadowOpacity(), 0.06f);
  EXPECT_EQ(header->shadowOffset(), (CGSize{0, 4}));
  EXPECT_EQ(header->shadowRadius(), 5);
  for (const auto* block : {&s.RecommendedAppHeaderView, &s.TopRatedAppHeaderView}) {
    EXPECT_TRUE((*block)->layer()->masksToBounds());
    EXPECT_EQ((*block)->layer()->cornerRadius(), 10);
    EXPECT_EQ((*block)->layer()->maskedCorners(), kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
  }

  // The menu button opens the side menu of the container that holds the
  // screen, and nothing else.
  auto container = SideMenuController::enclosing(*screen_);
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->isLeftViewShowing());
  EXPECT_TRUE(h().tap("HeaderViewMenuBt"));
  EXPECT_TRUE(container->isLeftViewShowing());
  EXPECT_TRUE(h().events().empty());
  EXPECT_TRUE(h().console().empty());
}

TEST_F(MoreApps, ItemsShowTheirNameAndTheImageAtTheirAddress) {
  const std::string png = files_.home() + "/icon.png";
  writePng(png, 3, 2);
  const std::string text = files_.home() + "/notes.txt";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // file is read.
  std::ofstream(text) << "not an image";
  const std::string missing = files_.home() + "/missing.png";
  // Far bigger than any icon; sparse, so the test writes nothing.
  const std::string huge = files_.home() + "/huge.png";
  // The copy starts with a complete, readable PNG. Its size, one byte over the limit, is then the
  // one thing for which it can be refused.
  std::filesystem::copy_file(png, huge);
  std::filesystem::resize_file(huge, kMaxPromotedImageBytes + 1);

  struct Case {
    const char* what;
    MoreAppData item;
    bool image;
    std::string consoleStart;  // the console line's beginning; empty: no line
  };
  // Cocoa's read errors used here are 260 for a missing file, 256 for an unknown failure, 263 for
  // a file that is too large and 262 for a scheme that cannot be read. A line is written only when
  // reading fails: a missing or invalid address, or bytes that do not decode, leave the image
  // empty without a word.
  const std::vector<Case> cases = {
      {"readable image", app(NSString(u"Notes"), pw::fromUTF8(fileAddress(png)), NSString(u"1")), true, ""},
      {"unreadable address", app(NSString(u"Gone"), pw::fromUTF8(fileAddress(missing)), std::nullopt), false,
       "Cannot load image from url: " + fileAddress(missing) + " with error: Error Domain=NSCocoaErrorDomain Code=260"},
      {"no image address", app(NSString(u"Plain"), std::nullopt, std::nullopt), false, ""},
      {"no valid address", app(NSString(u"Bad"), NSString(u"not an address"), std::nullopt), false, ""},
      {"bytes that are no image", app(NSString(u"Text"), pw::fromUTF8(fileAddress(text)), std::nullopt), false, ""},
      {"no name", app(std::nullopt, pw::fromUTF8(fileAddress(png)), std::nullopt), true, ""},
      // Addresses come from outside: an endless device or a huge file is not read whole.
      {"endless device", app(NSString(u"Zero"), NSString(u"file:///dev/zero"), std::nullopt), false,
       "Cannot load image from url: file:///dev/zero with error: Error Domain=NSCocoaErrorDomain Code=256"},
      {"huge file", app(NSString(u"Huge"), pw::fromUTF8(fileAddress(huge)), std::nullopt), false,
       "Cannot load image from url: " + fileAddress(huge) + " with error: Error Domain=NSCocoaErrorDomain Code=263"},
      // The device has no network: a web address cannot be read.
      {"web address", app(NSString(u"Web"), NSString(u"https://example.com/i.png"), std::nullopt), false,
       "Cannot load image from url: https://example.com/i.png with error: Error Domain=NSCocoaErrorDomain Code=262"},
  };
  ASSERT_NO_FATAL_FAILURE(open());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h().clearConsole();
    // The screen stays open and just its arrays change, so a case without a name or an image also
    // shows that nothing is left over from the case before.
    screen_->RecommendedAppArray = {c.item};
    screen_->TopRateAppArray = {c.item};
    screen_->RecommendedAppCollectionView->reloadData();
    // Cells are configured during layout. Forcing it here brings the console lines about before
    // they are counted.
    screen_->RecommendedAppCollectionView->layoutIfNeeded();
    screen_->TopRatedAppCollectionView->reloadData();
    screen_->TopRatedAppCollectionView->layoutIfNeeded();

    auto recommended = cell<RecommendedAppCollectionViewCell>(screen_->RecommendedAppCollectionView, 0);
    ASSERT_NE(recommended, nullptr);
    EXPECT_EQ(recommended->RecommendedAppName->text(), c.item.app_name);
    EXPECT_EQ(recommended->RecommendedAppImage->image() != nullptr, c.image);
    if (c.image) {
      EXPECT_EQ(recommended->RecommendedAppImage->image()->size(), (CGSize{3, 2}));
    }
    auto topRated = cell<TopRatedAppCollectionViewCell>(screen_->TopRatedAppCollectionView, 0);
    ASSERT_NE(topRated, nullptr);
    EXPECT_EQ(topRated->TopRatedAppName->text(), c.item.app_name);
    EXPECT_EQ(topRated->TopRatedAppImage->image() != nullptr, c.image);

    // One line per configured cell: each configuration reads the image again.
    ASSERT_EQ(h().console().size(), c.consoleStart.empty() ? 0u : 2u);
    for (const auto& line : h().console()) EXPECT_EQ(line.rfind(c.consoleStart, 0), 0u) << line;
  }
}

TEST_F(MoreApps, ATapOpensTheStorePageOfTheItemWhenTheDeviceCanOpenIt) {
  struct Case {
    const char* what;
    std::optional<NSString> storeId;
    std::string address;  // the setting; empty: the default
    std::vector<std::string> opened;
  };
  // The identifier is appended to the address as it stands, so "42" after ".../app/id" gives
  // ".../app/id42", and no identifier leaves the address alone. One with a blank, a slash, "?",
  // "#", "%" or dots opens nothing at all.
  const std::vector<Case> cases = {
      {"store identifier", NSString(u"1234567890"), "", {"opened https://apps.apple.com/app/id1234567890"}},
      {"no identifier: the address alone", std::nullopt, "", {"opened https://apps.apple.com/app/id"}},
      {"address from the setting",
       NSString(u"42"),
       "itms-apps://apps.apple.com/app/id",
       {"opened itms-apps://apps.apple.com/app/id42"}},
      {"no valid address", NSString(u"a b"), "", {}},
      // An identifier from outside cannot lead anywhere else on the store.
      {"another path", NSString(u"1/../../developer/x"), "", {}},
      {"a query", NSString(u"1?action=write-review"), "", {}},
      {"a fragment", NSString(u"1#top"), "", {}},
      {"an escape", NSString(u"1%2F.."), "", {}},
      {"dot-dot", NSString(u".."), "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(open([&](MoreAppViewController& s) {
      s.RecommendedAppArray = {app(NSString(u"R"), std::nullopt, c.storeId)};
      s.TopRateAppArray = {app(NSString(u"T"), std::nullopt, c.storeId)};
    }));
    if (!c.address.empty()) {
      ServiceSettings settings;
      // The setting is changed after the screen has loaded, so the address has to be read when an
      // item is tapped.
      settings.appStoreAppPageAddress = c.address;
      pw::setServiceSettings(settings);
    }
    h().clearEvents();
    ASSERT_TRUE(h().item("RecommendedAppCollectionView", 0));
    ASSERT_TRUE(h().item("TopRatedAppCollectionView", 0));
    std::vector<std::string> twice;
    // An item is tapped in each of the two lists, so every expected event occurs twice in a row.
    for (const auto& line : c.opened) twice.insert(twice.end(), 2, line);
    EXPECT_EQ(h().events(), twice);
    EXPECT_TRUE(h().console().empty());
    pw::resetServiceSettings();
    // Each case launches the device anew, so the previous one must be taken down first. GoogleTest
    // calls TearDown() once more after the last case, which means it has to bear being run twice.
    TearDown();
  }
}

TEST_F(MoreApps, NothingOpensWhenTheDeviceCannotOpenTheAddress) {
  ASSERT_NO_FATAL_FAILURE(
      open([](MoreAppViewController& s) { s.TopRateAppArray = {app(NSString(u"T"), std::nullopt, NSString(u"9"))}; }));
  // The schemes are narrowed after the screen is up. The https address of the default setting is
  // then not openable, and the tap must pass without an event or a console line.
  pw::Application::setOpenableSchemes({"mailto"});
  ASSERT_TRUE(h().item("TopRatedAppCollectionView", 0));
  EXPECT_TRUE(h().events().empty());
  EXPECT_TRUE(h().console().empty());
}

TEST_F(MoreApps, ItemsAreSquaresAQuarterOfTheTopRatedListWide) {
  ASSERT_NO_FATAL_FAILURE(open());
  // The side is a quarter of the width rounded down: 302 / 4 = 75.5 and 303.9 / 4 = 75.975 both
  // give 75, and 304 gives 76. A width of 0 gives an empty square, not a negative size.
  for (auto [width, side] :
       std::vector<std::pair<CGFloat, CGFloat>>{{300, 75}, {302, 75}, {303.9, 75}, {304, 76}, {0, 0}}) {
    SCOPED_TRACE(width);
    CGRect frame = screen_->TopRatedAppCollectionView->frame();
    frame.size.width = width;
    screen_->TopRatedAppCollectionView->setFrame(frame);
    // Just the top-rated list was resized, yet both lists must answer with the new side, so the
    // recommended list's own width plays no part.
    for (const auto* list : {&screen_->RecommendedAppCollectionView, &screen_->TopRatedAppCollectionView}) {
      EXPECT_EQ(screen_->collectionView_layout_sizeForItemAtIndexPath_(
                    list->get().get(), (*list)->collectionViewLayout().get(), NSIndexPath{0, 0}),
                (CGSize{side, side}));
    }
  }
}

// ---- the record ----------------------------------------------------------------

std::string json(const MoreAppData& d) { return std::string(d.encodeJSON().view()); }

TEST(MoreAppRecord, DecodesPresentKeysAndEncodesOnlyTheFieldsWithAValue) {
  struct Case {
    const char* json;
    MoreAppData decoded;
    const char* encoded;
  };
  MoreAppData all;
  all.app_id = u"1";
  all.app_name = u"Café \U0001F600";
  all.page_app_img = u"https://example.com/a.png";
  all.appstore_id = u"123";
  MoreAppData nameOnly;
  nameOnly.app_name = u"Notes";
  // Encoding uses a fixed order of keys, whatever the order read, and leaves slashes unescaped. A
  // null counts as an absent key. Unknown keys such as "rating" are skipped and so are lost when
  // the record is written again.
  const std::vector<Case> cases = {
      {R"({"app_name":"Notes"})", nameOnly, R"({"app_name":"Notes"})"},
      {R"({"appstore_id":"123","app_name":"Caf\u00e9 \ud83d\ude00","page_app_img":"https:\/\/example.com\/a.png","app_id":"1"})",
       all, R"({"app_id":"1","app_name":"Café 😀","page_app_img":"https://example.com/a.png","appstore_id":"123"})"},
      {R"({"app_id":null,"app_name":"Notes","rating":4.5,"tags":["a"]})", nameOnly, R"({"app_name":"Notes"})"},
      {" { } ", MoreAppData{}, "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    NSError error;
    auto d = MoreAppData::decode(NSData::fromString(c.json), &error);
    // The error's description is printed when decoding fails, because the missing record itself
    // says nothing about the cause.
    ASSERT_TRUE(d) << error.description();
    EXPECT_EQ(*d, c.decoded);
    EXPECT_EQ(json(*d), c.encoded);
  }
}

TEST(MoreAppRecord, AValueThatIsNoStringIsAnErrorForTheCaller) {
  struct Case {
    const char* json;
    NSInteger code;
    std::string path;  // NSCodingPath; empty when not given
  };
  // Valid JSON of the wrong shape and text that is not JSON have different codes. A field of the
  // wrong type also names its key in the path; for the array at the top there is no key to name.
  const std::vector<Case> cases = {
      {R"({"app_name":"Notes","appstore_id":123})", NSCoderReadCorruptError, "appstore_id"},
      {R"({"app_id":true})", NSCoderReadCorruptError, "app_id"},
      {R"({"page_app_img":{"url":"x"}})", NSCoderReadCorruptError, "page_app_img"},
      {R"(["app_name"])", NSCoderReadCorruptError, ""},
      {R"({"app_name":"Notes")", NSPropertyListReadCorruptError, ""},
      {"", NSPropertyListReadCorruptError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    NSError error;
    // The caller learns of the failure in two ways, an empty result and a filled-in error. One bad
    // field is enough to refuse the whole record, even beside a valid name.
    EXPECT_FALSE(MoreAppData::decode(NSData::fromString(c.json), &error));
    EXPECT_EQ(error.domain(), NSCocoaErrorDomain);
    EXPECT_EQ(error.code(), c.code);
    const auto* path = error.valueForKey(NSCodingPathErrorKey);
    // Where no path is listed, the test makes no claim about it, so the error may or may not carry
    // one.
    if (!c.path.empty()) {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(std::get<std::string>(*path), c.path);
    }
    EXPECT_NE(error.valueForKey(NSDebugDescriptionErrorKey), nullptr);
  }
}

// ---- the store's address setting ---------------------------------------------------

TEST(StoreAddressSetting, TakesAnAbsoluteStoreAddressWithoutQueryOrFragment) {
  // An environment without variables keeps the result independent of the machine on which the test
  // runs.
  const auto noEnv = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(pw::parseSettings("", noEnv).settings.appStoreAppPageAddress, "https://apps.apple.com/app/id");
  struct Case {
    const char* value;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{{"https://apps.apple.com/app/id", true},
                                         {"itms-apps://itunes.apple.com/app/", true},
                                         {"http://store.example/app/", true},
                                         {"https://apps.apple.com/app/id?mt=8&id=", false},
                                         {"https://apps.apple.com/app/#", false},
                                         {"file:///tmp/app/", false},
                                         {"javascript:alert(1)", false},
                                         {"https:///app/", false},
                                         {"not an address", false}}) {
    SCOPED_TRACE(c.value);
    // Through the environment, where "#" starts no comment.
    const std::string value = c.value;
    // The lookup answers to one name and reports any other as unset. It holds the value by
    // reference, so the value must outlive the call to parseSettings().
    auto env = [&value](const std::string& name) -> std::optional<std::string> {
      if (name == "PENWICK_APPSTORE_APP_PAGE_URL") return value;
      return std::nullopt;
    };
    auto r = pw::parseSettings("", env);
    EXPECT_EQ(r.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(r.settings.appStoreAppPageAddress, c.value);
    }
  }
  // The same setting has a different key in a settings file, and there the value is given after an
  // equals sign.
  auto file = pw::parseSettings("appstore.app_page_url = https://store.example/app/", noEnv);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.settings.appStoreAppPageAddress, "https://store.example/app/");
}

}  // namespace
}  // namespace pw::test
