// Storyboards: lazy instantiation, view templates, connections, prototypes,
// relationships and the problems a broken file reports.

#include <gtest/gtest.h>

#include <map>

#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UIStackView.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UserInput.h"
#include "tests/support/UICoreSupport.h"

namespace {

// Screens here stand in for view controllers: the loader only needs the hooks.
class TestScreen : public UIResponder, public pw::StoryboardScene {
 public:
  // Counts wakings; a test expects exactly one for an instantiated screen, even before its view
  // exists.
  int awoken = 0;
  void awakeFromNib() override {
    UIResponder::awakeFromNib();
    ++awoken;
  }
  // A strong reference: it keeps the storyboard alive after loadedEditor() returns and its local
  // variable is gone.
  Ref<UIStoryboard> storyboard;
  NSString identifier;
  std::shared_ptr<const pw::ViewTemplate> viewTemplate;
  std::vector<std::pair<std::string, Ref<NSObject>>> children;
  Ref<UIView> view;

  // The loader hands over the template instead of a view, which is what makes the view lazy. tmpl
  // is null for a scene that declares no view, such as the container in screens.storyboard.
  void storyboardDidInstantiate(const Ref<UIStoryboard>& sb, const NSString& id,
                                std::shared_ptr<const pw::ViewTemplate> tmpl) override {
    storyboard = sb;
    identifier = id;
    viewTemplate = std::move(tmpl);
  }
  void addStoryboardChild(const std::string& relationship, const Ref<NSObject>& child) override {
    children.emplace_back(relationship, child);
  }
  // Passes itself as the owner, so the template's outlets and actions are connected to this
  // screen. Needs a scene with a view, as viewTemplate is dereferenced. Another call would build
  // another tree and replace view.
  void loadView() { view = viewTemplate->instantiate(ref()); }
};

// Adds no behaviour; the separate type lets a test tell by a cast that the loader made the class
// the scene names.
class TestContainer : public TestScreen {};

class TestList : public UIView, public pw::StoryboardPrototypeHost {
 public:
  std::map<NSString, std::shared_ptr<const pw::CellPrototype>> prototypes;
  // Keeps prototypes by identifier for the test to instantiate. A second one with the same
  // identifier would replace the first.
  void registerStoryboardPrototype(const NSString& id, std::shared_ptr<const pw::CellPrototype> p) override {
    prototypes[id] = std::move(p);
  }
};

class TestCell : public UIView {
 public:
  IBOutlet<UILabel> NameLbl;
  // Set inside awakeFromNib, because a look at NameLbl after loading could not tell whether it was
  // connected before or after the waking.
  bool awokeConnected = false;
  void awakeFromNib() override {
    UIView::awakeFromNib();
    awokeConnected = static_cast<bool>(NameLbl);
  }
};

class EditorScreen : public TestScreen, public UITextFieldDelegate {
 public:
  IBOutlet<UIButton> SaveBt;
  IBOutlet<UIView> TextEditorView;
  IBOutlet<NSLayoutConstraint> TextEditorViewBottom;
  IBOutlet<UILabel> FileNameLbl;
  IBOutlet<UISlider> TextSizeSlider;
  IBOutlet<TestList> List;
  std::vector<std::string> calls;
  void SaveBt_(Ref<UIButton>) { calls.push_back("SaveBt:"); }
  void TextSizeSlider_(Ref<UISlider>) { calls.push_back("TextSizeSlider:"); }
  void MoreBt_(Ref<UIButton>) { calls.push_back("MoreBt:"); }
};

std::string path(const char* name) { return std::string(PENWICK_TEST_DATA_DIR) + "/storyboards/" + name; }

}  // namespace

// Registration ties the class names used in the XML to the types and names each one's base class.
// A type left out here would be reported as an unknown class when a storyboard asks for it.
PW_REGISTER_CLASS(TestScreen, UIResponder, c) {}
PW_REGISTER_CLASS(TestContainer, TestScreen, c) {}
PW_REGISTER_CLASS(TestList, UIView, c) {}
PW_REGISTER_CLASS(TestCell, UIView, c) { c.outlet("NameLbl", &TestCell::NameLbl); }
// Outlets and actions are found by these strings. A new outlet here also has to be connected in
// screens.storyboard, where the tests expect no problems, and it raises the count of 5 in
// AnUnconnectedOutletFailsLoudly.
PW_REGISTER_CLASS(EditorScreen, TestScreen, c) {
  c.outlet("SaveBt", &EditorScreen::SaveBt);
  c.outlet("TextEditorView", &EditorScreen::TextEditorView);
  c.outlet("TextEditorViewBottom", &EditorScreen::TextEditorViewBottom);
  c.outlet("FileNameLbl", &EditorScreen::FileNameLbl);
  c.outlet("TextSizeSlider", &EditorScreen::TextSizeSlider);
  c.outlet("List", &EditorScreen::List);
  c.action("SaveBt:", &EditorScreen::SaveBt_);
  c.action("TextSizeSlider:", &EditorScreen::TextSizeSlider_);
  c.action("MoreBt:", &EditorScreen::MoreBt_);
}
PW_EXTEND_CLASS(UIView, c) {
  // Adds a key that storyboards can set on a view: the value goes through the setter to the
  // layer's corner radius. TheTreeCarriesItsProperties reads it back from the header as 5.
  c.keyPath<CGFloat>(
      "roundness", [](UIView& v, CGFloat r) { v.layer()->setCornerRadius(r); },
      [](UIView& v) { return v.layer()->cornerRadius(); });
}

class Storyboards : public pw::test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The storyboard's images are looked up here, so the directory has to be set before a test
    // builds a view. The setting lies outside the fixture, which is why TearDown sets it again.
    pw::setAssetCatalogueDirectory(std::string(PENWICK_TEST_DATA_DIR) + "/assets");
  }
  void TearDown() override {
    pw::setAssetCatalogueDirectory("");
    UITest::TearDown();
  }
  Ref<EditorScreen> loadedEditor() {
    auto sb = UIStoryboard::storyboardWithPath(path("screens.storyboard"));
    auto editor = sb->instantiateViewControllerWithIdentifier<EditorScreen>(u"Editor");
    editor->loadView();
    return editor;
  }
  // Collects the loader's reports while the fixture lives, so a test can look for problems from
  // the whole of its body.
  pw::test::StoryboardProblems problems;
};

TEST_F(Storyboards, InstantiatingAScreenDoesNotBuildItsView) {
  auto sb = UIStoryboard::storyboardWithPath(path("screens.storyboard"));
  ASSERT_NE(sb, nullptr);
  auto editor = sb->instantiateViewControllerWithIdentifier<EditorScreen>(u"Editor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->storyboard, sb);
  EXPECT_EQ(editor->identifier, u"Editor");
  ASSERT_NE(editor->viewTemplate, nullptr);
  EXPECT_EQ(editor->viewTemplate->rootClassName(), "UIView");
  EXPECT_FALSE(editor->SaveBt);  // nothing built yet
  EXPECT_EQ(editor->awoken, 1);

  editor->loadView();
  ASSERT_NE(editor->view, nullptr);
  EXPECT_TRUE(editor->SaveBt);
  EXPECT_EQ(editor->SaveBt->superview(), editor->view);
  // The streamed message is evaluated only on failure, when the list has a front element.
  EXPECT_TRUE(problems.list().empty()) << problems.list().front();
}

TEST_F(Storyboards, TheTreeCarriesItsProperties) {
  auto e = loadedEditor();
  ASSERT_TRUE(problems.list().empty()) << problems.list().front();
  auto& root = *e->view;
  EXPECT_EQ(root.frame(), (CGRect{{0, 0}, {390, 844}}));
  EXPECT_EQ(root.autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  EXPECT_EQ(root.backgroundColor(), UIColor::colorWithWhite(1, 1));
  EXPECT_EQ(root.viewWithTag(7), e->TextEditorView.get());

  // The subview positions 0 and 4 used in this test are those in screens.storyboard; a view
  // inserted before them shifts both checks.
  auto header = root.subviews().at(0);
  EXPECT_EQ(header->layer()->shadowOpacity(), 0.06f);
  EXPECT_EQ(header->layer()->shadowOffset(), (CGSize{0, 4}));
  EXPECT_EQ(header->layer()->cornerRadius(), 5);  // a key path an extension added

  EXPECT_EQ(e->FileNameLbl->text(), u"Input Title");
  EXPECT_EQ(e->FileNameLbl->font(), UIFont::boldSystemFontOfSize(18));
  EXPECT_EQ(e->FileNameLbl->textColor(), UIColor::purpleColor());
  EXPECT_EQ(e->FileNameLbl->textAlignment(), NSTextAlignment::center);
  EXPECT_EQ(e->FileNameLbl->numberOfLines(), 2);

  EXPECT_FALSE(e->SaveBt->isEnabled());
  EXPECT_EQ(e->SaveBt->titleForState(UIControlStateSelected), u"Saved");
  EXPECT_EQ(e->SaveBt->imageForState(UIControlStateNormal), UIImage::imageNamed(u"save"));
  EXPECT_EQ(e->TextSizeSlider->minimumValue(), 10);
  EXPECT_EQ(e->TextSizeSlider->maximumValue(), 30);
  EXPECT_EQ(e->TextSizeSlider->value(), 14);
  EXPECT_TRUE(e->List->isHidden());

  auto field = std::dynamic_pointer_cast<UITextField>(root.subviews().at(4));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholder(), u"File name");
  // The cast brings the screen to its delegate base, so both sides of the comparison are pointers
  // of the same type.
  EXPECT_EQ(field->delegate(), std::static_pointer_cast<UITextFieldDelegate>(e));

  EXPECT_TRUE(e->FileNameLbl->adjustsFontSizeToFitWidth());

  // The children of a stack view are its arranged subviews.
  auto stack = std::dynamic_pointer_cast<UIStackView>(root.subviews().back());
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->arrangedSubviews().size(), 2u);
  // The stack gives its views their frames at the end of the turn; read earlier, the frame would
  // not be laid out yet.
  endTurn();
  EXPECT_EQ(stack->arrangedSubviews()[1]->frame(), (CGRect{{75, 0}, {60, 40}}));

  // Every load builds a new tree.
  auto again = e->viewTemplate->instantiate(e);
  EXPECT_NE(again, e->view);
  // The outlets now point into the new tree, since the same owner was passed, while e->view still
  // holds the old one.
  EXPECT_EQ(e->SaveBt->superview(), again);
}

TEST_F(Storyboards, ActionsAndConstraintsAreConnectedToTheScreen) {
  auto e = loadedEditor();
  auto window = pw::test::makeWindow();
  window->addSubview(e->view);
  // The storyboard declares the button disabled, and a disabled control would not send its action.
  e->SaveBt->setEnabled(true);
  // An empty result from tap() or slide() means the input reached the control, so EXPECT_FALSE is
  // the success case.
  EXPECT_FALSE(pw::UserInput::tap(e->SaveBt.get()));
  EXPECT_FALSE(pw::UserInput::slide(e->TextSizeSlider.get(), 20));
  EXPECT_EQ(e->calls, (std::vector<std::string>{"SaveBt:", "TextSizeSlider:"}));

  EXPECT_EQ(e->TextEditorViewBottom->identifier(), u"TextEditorViewBottom");
  e->TextEditorViewBottom->setConstant(300);
  endTurn();
  // The bottom constraint's constant is the gap below the view: 844 high, less 50 above and 300
  // below, leaves 494.
  EXPECT_EQ(e->TextEditorView->frame(), (CGRect{{0, 50}, {390, 494}}));
}

TEST_F(Storyboards, PrototypesBuildFreshCellsWithTheirOwnOutlets) {
  auto e = loadedEditor();
  ASSERT_EQ(e->List->prototypes.count(u"TestCell"), 1u);
  auto prototype = e->List->prototypes[u"TestCell"];
  EXPECT_EQ(prototype->className(), "TestCell");
  auto a = std::dynamic_pointer_cast<TestCell>(prototype->instantiate());
  auto b = std::dynamic_pointer_cast<TestCell>(prototype->instantiate());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  ASSERT_TRUE(a->NameLbl);
  EXPECT_TRUE(a->awokeConnected);  // woken after its outlets were set
  EXPECT_EQ(a->NameLbl->superview(), a);
  EXPECT_NE(a->NameLbl.get(), b->NameLbl.get());

  auto window = pw::test::makeWindow();
  window->addSubview(a);
  auto more = std::dynamic_pointer_cast<UIButton>(a->subviews().at(1));
  EXPECT_FALSE(pw::UserInput::tap(more));
  // The button lies in a cell, whose outlets belong to the cell, yet its action goes to the screen
  // that the list was loaded for.
  EXPECT_EQ(e->calls, (std::vector<std::string>{"MoreBt:"}));
  EXPECT_TRUE(problems.list().empty()) << problems.list().front();
}

TEST_F(Storyboards, APrototypeOutlivingItsScreenStillBuildsCells) {
  auto e = loadedEditor();
  // This copy is what keeps the prototype alive once the screen, its view and the list are gone.
  auto prototype = e->List->prototypes[u"TestCell"];
  Weak<EditorScreen> weak = e;
  e.reset();
  // It also shows that nothing in the view tree owns the screen: a strong delegate or action
  // target would close a cycle and keep it alive.
  ASSERT_TRUE(weak.expired());  // the prototype does not keep the screen
  auto cell = std::dynamic_pointer_cast<TestCell>(prototype->instantiate());
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->NameLbl);
  auto window = pw::test::makeWindow();
  window->addSubview(cell);
  EXPECT_FALSE(pw::UserInput::tap(std::dynamic_pointer_cast<UIButton>(cell->subviews().at(1))));  // nobody to call
  EXPECT_TRUE(problems.list().empty()) << problems.list().front();
}

TEST_F(Storyboards, IdentifiersClassesAndRelationships) {
  auto sb = UIStoryboard::storyboardWithPath(path("screens.storyboard"));
  EXPECT_EQ(sb->instantiateViewControllerWithIdentifier(u"NoSuchScreen"), nullptr);
  EXPECT_EQ(sb->instantiateViewControllerWithIdentifier(u""), nullptr);
  // The typed lookup is a checked cast: the scene exists but is not an EditorScreen, so the result
  // is null. Asked for as TestScreen, it is found.
  EXPECT_EQ(sb->instantiateViewControllerWithIdentifier<EditorScreen>(u"Menu"), nullptr);  // wrong class
  EXPECT_NE(sb->instantiateViewControllerWithIdentifier<TestScreen>(u"Menu"), nullptr);
  EXPECT_EQ(sb->identifiers(), (std::vector<NSString>{u"Root", u"Menu", u"Editor"}));

  auto root = std::dynamic_pointer_cast<TestContainer>(sb->instantiateInitialViewController());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->viewTemplate, nullptr);  // a container without a view of its own
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[0].first, "rootViewController");
  EXPECT_TRUE(root->children[0].second->isMemberOfClass("EditorScreen"));
  EXPECT_EQ(root->children[1].first, "leftViewController");
  EXPECT_TRUE(sb->validate().empty()) << sb->validate().front();
}

TEST_F(Storyboards, AnUnconnectedOutletFailsLoudly) {
  const std::string xml = R"(<storyboard>
    <scene id="s" class="EditorScreen" storyboardIdentifier="Editor">
      <view id="root" frame="0 0 10 10">
        <view id="save" class="UIButton"/>
      </view>
      <outlet property="SaveBt" destination="save"/>
    </scene></storyboard>)";
  auto sb = UIStoryboard::storyboardWithXML(xml);
  ASSERT_NE(sb, nullptr);
  auto checks = sb->validate();
  // EditorScreen registers six outlets and the XML connects one. validate() finds the other five
  // before any screen has been made.
  ASSERT_EQ(checks.size(), 5u);  // every outlet but SaveBt
  EXPECT_NE(checks[0].find("is not connected"), std::string::npos);

  auto e = sb->instantiateViewControllerWithIdentifier<EditorScreen>(u"Editor");
  e->loadView();
  // Building the view reports the gap to the collector as well, and the outlet that is connected
  // is still set.
  EXPECT_TRUE(problems.mentions("EditorScreen (scene \"s\"): outlet \"TextEditorView\" is not connected"));
  EXPECT_TRUE(e->SaveBt);
}

TEST_F(Storyboards, BrokenFilesReportWhatIsWrong) {
  struct Case {
    const char* name;
    std::string view;  // content of the screen's root view
    const char* problem;
  };
  const Case cases[] = {
      {"unknown class", R"(<view class="NoSuchView"/>)", "unknown class \"NoSuchView\""},
      {"not a view", R"(<view class="TestScreen"/>)", "\"TestScreen\" is not a view"},
      {"unknown key", R"(<view><bool key="noSuchKey" value="YES"/></view>)", "no key \"noSuchKey\""},
      {"unknown attribute", R"(<view colour="red"/>)", "unknown attribute \"colour\""},
      {"bad number", R"(<view tag="seven"/>)", "\"seven\" is not a number"},
      {"bad enum", R"(<view class="UILabel" textAlignment="middle"/>)", "\"middle\" is not a value of textAlignment"},
      {"missing image", R"(<view class="UIImageView" image="nothing"/>)", "no image \"nothing\""},
      {"unknown font", R"(<view class="UILabel"><font key="font" name="No Such Font" size="12"/></view>)",
       "no font \"No Such Font\""},
      {"no such outlet", R"(<view id="x" class="UILabel"/><view><outlet property="NameLbl" destination="x"/></view>)",
       "UIView has no outlet \"NameLbl\""},
      {"wrong outlet kind",
       R"(<view id="b" class="UIButton"/><view class="TestCell"><outlet property="NameLbl" destination="b"/></view>)",
       "outlet \"NameLbl\" of TestCell cannot hold a UIButton"},
      {"missing action", R"(<view class="UIButton"><action selector="nothing:" event="touchUpInside"/></view>)",
       "no action \"nothing:\""},
      {"bad event", R"(<view class="UIButton"><action selector="a:" event="tap"/></view>)",
       "\"tap\" is not a control event"},
      {"dangling destination", R"(<view><outlet property="delegate" destination="ghost"/></view>)", "\"ghost\""},
  };
  for (const auto& c : cases) {
    // One collector per case, so a report from an earlier case cannot satisfy this one.
    pw::test::StoryboardProblems found;
    const std::string xml =
        "<storyboard><scene id=\"s\" class=\"TestScreen\" storyboardIdentifier=\"S\">"
        "<view id=\"root\">" +
        c.view + "</view></scene></storyboard>";
    // Broken content still gives a storyboard and a screen; the faults come out when the view is
    // built or the file is validated.
    auto sb = UIStoryboard::storyboardWithXML(xml);
    ASSERT_NE(sb, nullptr) << c.name;
    auto screen = sb->instantiateViewControllerWithIdentifier<TestScreen>(u"S");
    ASSERT_NE(screen, nullptr) << c.name;
    screen->loadView();
    auto checks = sb->validate();
    bool reported = found.mentions(c.problem);
    // Either source will do: some faults may show during loading and others in validate().
    for (auto& p : checks) reported = reported || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(reported) << c.name << ": " << (found.list().empty() ? "(nothing)" : found.list().front());
  }
}

TEST_F(Storyboards, MalformedOrMissingFilesGiveNoStoryboard) {
  std::string error;
  EXPECT_EQ(UIStoryboard::storyboardWithXML("<storyboard><scene", &error), nullptr);
  EXPECT_NE(error.find("malformed XML"), std::string::npos);
  // Well-formed XML, but with the wrong root element.
  EXPECT_EQ(UIStoryboard::storyboardWithXML("<scenes/>", &error), nullptr);
  EXPECT_EQ(UIStoryboard::storyboardWithName(u"NoSuchStoryboard"), nullptr);
  EXPECT_EQ(UIStoryboard::storyboardWithName(u"../Main"), nullptr);
  EXPECT_TRUE(problems.mentions("NoSuchStoryboard"));
}
