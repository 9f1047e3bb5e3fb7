// The editor's menus and lists: the More and Folder menus, the language and
// visual-style list's rows, the font list's mark, the unsaved-changes alert,
// the document picker behind whatever is presented, and printing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ColorText.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/UIDocumentPickerViewController.h"
#include "platform/UIKit/UIPrintInteractionController.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/EditorTestSupport.h"
#include "tests/support/PrintReference.h"

namespace pw::test {
namespace {

NSIndexPath rowPath(NSInteger row) { return NSIndexPath::indexPathForRow(row, 0); }

// SetUp launches, so each test starts with an empty editor on screen. Touches go through h() and
// need the control to be within reach; handlers called through e() stand in for rows and buttons
// that no touch can get to.
class EditorMenus : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    launch();
  }
  // The old device goes first, then the shared state, and only then a new launch; otherwise the
  // new editor would restore the previous one's text. References to the old screen's views must
  // not be used after this.
  void relaunch(const std::string& device) {
    h_.reset();
    resetSharedEditorState();
    launch({.device = device});
  }
  // Looks the editor up on each call, so after a push it means the new screen. A test that still
  // needs the old one keeps editor() in a variable beforehand.
  TextEditViewController& e() { return *editor(); }
  // A tap on the Folder menu's row, the menu opened first.
  void folderRow(NSInteger row) {
    // Row 0 starts a new document and row 1 opens a file. The header must be uncovered, so close
    // any sheet before calling this again.
    ASSERT_TRUE(h().tap(Target::title("Folder")));
    ASSERT_TRUE(h().row("FolderViewTableView", row));
  }
  void moreRow(NSInteger row) {
    // The rows are 0 go to line, 1 syntax, 2 visual style, 3 statistics, 4 print and 5 reader
    // mode.
    ASSERT_TRUE(h().tap(Target::title("More")));
    ASSERT_TRUE(h().row("MoreTableView", row));
  }
  // Null when the top screen is something else, which the tests use to show that no picker has
  // opened yet.
  Ref<UIDocumentPickerViewController> picker() { return h().top<UIDocumentPickerViewController>(); }
};

TEST_F(EditorMenus, HeaderMenusOpenOneAtATimeAndTheDismissAreaClosesEverything) {
  typeInDocument("text");
  ASSERT_TRUE(h().tap("SearchBt"));
  // Shown by hand, so that finding it hidden below proves that opening More closed it.
  e().SearchViewBack->setHidden(false);
  ASSERT_TRUE(h().tap(Target::title("More")));
  EXPECT_FALSE(e().MoreViewBack->isHidden());
  EXPECT_FALSE(e().MoreViewHide->isHidden());
  EXPECT_TRUE(e().FolderViewBack->isHidden());
  EXPECT_TRUE(e().SearchViewBack->isHidden());
  EXPECT_TRUE(e().KeyBoardHideBt->isHidden());
  EXPECT_FALSE(e().TextEditorView->isFirstResponder());

  // The open menu covers the header: the other button is reached in code.
  e().TextEditorViewBottom->setConstant(120);
  e().Folder_(nullptr);
  EXPECT_FALSE(e().FolderViewBack->isHidden());
  EXPECT_FALSE(e().FolderViewHide->isHidden());
  EXPECT_TRUE(e().MoreViewBack->isHidden());
  EXPECT_TRUE(e().MoreViewHide->isHidden());
  EXPECT_EQ(e().TextEditorViewBottom->constant(), 0);

  // A touch on the dismiss area puts the menus away; the same tap handler
  // closes the list (restoring nothing) and the colour sheet.
  ASSERT_TRUE(h().tap("FolderViewDismissView"));
  EXPECT_TRUE(e().FolderViewBack->isHidden());
  e().SyntaxViewBack->setHidden(false);
  e().ColorPickerViewBack->setHidden(false);
  // Differs from the document on purpose: if the handler put the snapshot back, the last check
  // would read "snapshot" instead of "text".
  e().AllText = NSAttributedString(u"snapshot");
  e().handleTap_(nullptr);
  for (const auto* v : {&e().MoreViewBack, &e().FolderViewBack, &e().MoreViewHide, &e().FolderViewHide,
                        &e().SyntaxViewBack, &e().ColorPickerViewBack}) {
    EXPECT_TRUE((*v)->isHidden());
  }
  EXPECT_EQ(documentText(), "text");
}

TEST_F(EditorMenus, RowsHeightsAndSizesFollowTheDeviceClass) {
  struct Case {
    const char* device;
    // Points for one device class: menuRow is the height in the three menu lists, fontRow that in
    // the font list, image and selectButton are sides of squares, and fontLabel is a font size.
    CGFloat menuRow, fontRow, image, selectButton, fontLabel;
  };
  const Case cases[] = {
      {"small", 50, 40, 15, 30, 14},
      {"phone", 50, 50, 20, 30, 17},
      {"pad", 70, 50, 25, 50, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    relaunch(c.device);
    // The three menu lists share one height while the font list has its own: on the small device
    // 50 against 40.
    for (UITableView* t :
         {e().MoreTableView.get().get(), e().SyntaxViewTableView.get().get(), e().FolderViewTableView.get().get()}) {
      EXPECT_EQ(e().tableView_heightForRowAtIndexPath_(t, rowPath(0)), c.menuRow);
    }
    EXPECT_EQ(e().tableView_heightForRowAtIndexPath_(e().FontTableView.get().get(), rowPath(0)), c.fontRow);

    auto more = std::dynamic_pointer_cast<MoreTableViewCell>(
        e().tableView_cellForRowAtIndexPath_(e().MoreTableView.get().get(), rowPath(5)));
    // The cast gives null for a cell of another class, so this must stop the test before the lines
    // below dereference it.
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(labelText(more->FeatureNamelbl), "Reader Mode");
    ASSERT_NE(more->FeatureImage->image(), nullptr);
    EXPECT_EQ(more->FeatureImage->image()->name(), u"Open(SAF)");
    EXPECT_EQ(more->FeatureImageWidth->constant(), c.image);
    EXPECT_EQ(more->FeatureImageHeight->constant(), c.image);
    // No font is named "Helvetica Neue " (trailing blank): a label's default.
    EXPECT_EQ(more->FeatureNamelbl->font(), UIFont::systemFontOfSize(17));
    ASSERT_NE(more->selectedBackgroundView(), nullptr);
    EXPECT_EQ(more->selectedBackgroundView()->backgroundColor(), UIColor::clearColor());

    auto folder = std::dynamic_pointer_cast<FolderViewTableViewCell>(
        e().tableView_cellForRowAtIndexPath_(e().FolderViewTableView.get().get(), rowPath(1)));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(labelText(folder->FolderFeatureNameLbl), "Open File");
    ASSERT_NE(folder->FolderFeatureImage->image(), nullptr);
    EXPECT_EQ(folder->FolderFeatureImage->image()->name(), u"OpenFiles");
    EXPECT_EQ(folder->FolderFeatureImageWidth->constant(), c.image);

    auto syntax = std::dynamic_pointer_cast<SyntaxTableViewCell>(
        e().tableView_cellForRowAtIndexPath_(e().SyntaxViewTableView.get().get(), rowPath(0)));
    ASSERT_NE(syntax, nullptr);
    EXPECT_EQ(syntax->SyntaxSelectBtwidht->constant(), c.selectButton);
    EXPECT_EQ(syntax->SyntaxSelectBtHeight->constant(), c.selectButton);

    const NSString family = e().Fontarray.at(1);
    auto font = std::dynamic_pointer_cast<FontTableViewCell>(
        e().tableView_cellForRowAtIndexPath_(e().FontTableView.get().get(), rowPath(1)));
    ASSERT_NE(font, nullptr);
    // Each row shows its family name in that family's own font, at 14 points on the small device
    // and 17 on the others.
    EXPECT_EQ(font->FontName->text(), family);
    EXPECT_EQ(font->FontName->font(), UIFont::fontWithName(family, c.fontLabel));
  }
}

// One table view serves both lists; the More row tapped decides its heading, its number of rows
// and its names.
TEST_F(EditorMenus, SyntaxAndVisualStyleRowsOpenTheListUnderTheirHeading) {
  struct Case {
    NSInteger moreRow;
    const char* heading;
    NSInteger rows;
    const char* lastName;
  };
  // Syntax comes a second time to show that the list shrinks from 15 rows back to 9 after the
  // longer one was open.
  const Case cases[] = {{1, "syntax", 9, "C#"}, {2, "Visual style", 15, "Atelier sulphurpool"}, {1, "syntax", 9, "C#"}};
  typeInDocument("var x = nil");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    moreRow(c.moreRow);
    EXPECT_TRUE(e().MoreViewBack->isHidden());
    EXPECT_TRUE(e().MoreViewHide->isHidden());
    EXPECT_FALSE(e().SyntaxViewBack->isHidden());
    // Opening the list takes a snapshot of the document, attributes included.
    EXPECT_EQ(e().AllText, e().TextEditorView->attributedText());
    EXPECT_EQ(labelText(e().SYntaxtOrVisualStyleLbl), c.heading);
    UITableView* list = e().SyntaxViewTableView.get().get();
    EXPECT_EQ(list->numberOfRowsInSection(0), c.rows);
    // Asked of the data source directly, since the last row may lie below the visible part of the
    // list, where the table has no cell to give. Row 0 is visible and comes from the table itself.
    auto last =
        std::dynamic_pointer_cast<SyntaxTableViewCell>(e().tableView_cellForRowAtIndexPath_(list, rowPath(c.rows - 1)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(labelText(last->LanguageNameLbl), c.lastName);
    // Row 0 is the chosen row of a fresh screen.
    auto first = std::dynamic_pointer_cast<SyntaxTableViewCell>(list->cellForRowAtIndexPath(rowPath(0)));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->SyntaxSelectBt->isSelected());
    EXPECT_FALSE(last->SyntaxSelectBt->isSelected());
    // Closes the list, so that the next pass can reach the More button in the header.
    e().handleTap_(nullptr);
  }
}

TEST_F(EditorMenus, ListRowsAndTheirButtonsReachTheLanguageRows) {
  typeInDocument("x = nil");
  // Kept as a number to compare against, so the test does not depend on how many entries the
  // typing made.
  const auto historyBefore = e().textHistory.size();
  moreRow(1);
  // The select button of a drawn row converts and marks it, recording nothing.
  ASSERT_TRUE(h().button("SyntaxViewTableView", 3));
  EXPECT_EQ(documentText(), "x = None");
  EXPECT_TRUE(e().SyntaxViewBack->isHidden());
  EXPECT_FALSE(e().SyntaxSelectedArray.at(3).isSelected);
  EXPECT_EQ(e().textHistory.size(), historyBefore);

  // A row tap converts and records.
  moreRow(1);
  ASSERT_TRUE(h().row("SyntaxViewTableView", 0));
  EXPECT_TRUE(e().SyntaxViewBack->isHidden());
  EXPECT_FALSE(e().SyntaxSelectedArray.at(0).isSelected);
  // Exactly one entry for the whole conversion, so a single undo takes it back.
  EXPECT_EQ(e().textHistory.size(), historyBefore + 1);
}

TEST_F(EditorMenus, DrawnListRowsLeaveTheScreenFreeToGo) {
  // Both lists are drawn once, so that cells of each have been built with their button actions
  // before the screen goes.
  moreRow(2);
  e().handleTap_(nullptr);
  moreRow(1);
  auto cell =
      std::dynamic_pointer_cast<SyntaxTableViewCell>(e().SyntaxViewTableView->cellForRowAtIndexPath(rowPath(1)));
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->buttonAction);
  // The strong reference from editor() ends with this statement, so the test itself does not keep
  // the screen alive.
  const Weak<TextEditViewController> screen = editor();
  h_.reset();
  // The test still holds the cell, and with it the button's action. Had the action captured the
  // screen strongly, the screen would live on here; it would also own itself through its table and
  // cells.
  EXPECT_TRUE(screen.expired());
  // The row's button of a screen that is gone does nothing.
  cell->buttonAction();
}

TEST_F(EditorMenus, OtherRowsOfTheMoreMenuOpenTheirSheetAndCloseIt) {
  typeInDocument("text");
  // Plain pointers into the current screen, good only because this test never relaunches or pushes
  // another editor.
  const struct {
    NSInteger row;
    UIView* opened;
  } cases[] = {{0, e().GoToLineViewBack.get().get()},
               {3, e().StatisticsViewBack.get().get()},
               {5, e().ReadModeViewBack.get().get()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Hides what the previous pass opened; otherwise the old sheet would spoil the check that only
    // this row's sheet shows.
    for (const auto& other : cases) other.opened->setHidden(true);
    moreRow(c.row);
    EXPECT_TRUE(e().MoreViewBack->isHidden());
    EXPECT_TRUE(e().MoreViewHide->isHidden());
    for (const auto& other : cases) EXPECT_EQ(other.opened->isHidden(), other.row != c.row);
  }
}

TEST_F(EditorMenus, RowsBeyondTheMenusDoNothing) {
  typeInDocument("text");
  ASSERT_TRUE(h().tap(Target::title("More")));
  // More ends at row 5 and Folder at row 1, so 6, -1 and 2 are the nearest rows outside. The menu
  // staying open shows that the tap was ignored, as a real row closes it.
  e().tableView_didSelectRowAtIndexPath_(e().MoreTableView.get().get(), rowPath(6));
  e().tableView_didSelectRowAtIndexPath_(e().MoreTableView.get().get(), rowPath(-1));
  EXPECT_FALSE(e().MoreViewBack->isHidden());
  e().Folder_(nullptr);
  // Row 0 of this menu sets the field to 0, so starting from 1 lets the check below notice a row 2
  // wrongly handled as New.
  e().AlertCross = 1;
  e().tableView_didSelectRowAtIndexPath_(e().FolderViewTableView.get().get(), rowPath(2));
  EXPECT_FALSE(e().FolderViewBack->isHidden());
  EXPECT_TRUE(e().AlertViewBack->isHidden());
  EXPECT_EQ(e().AlertCross, 1);
  // A row with nothing to show is a plain cell, not a crash.
  EXPECT_NE(e().tableView_cellForRowAtIndexPath_(e().MoreTableView.get().get(), rowPath(6)), nullptr);
  EXPECT_NE(e().tableView_cellForRowAtIndexPath_(e().FontTableView.get().get(), rowPath(-1)), nullptr);
}

TEST_F(EditorMenus, AnEmptyDocumentStartsNewWithoutAskingAndOpenFileAtOnce) {
  // Not the default of 14, so a reset of AppData by New would show. With nothing to discard, New
  // neither resets it nor pushes another editor.
  AppData::shared().textsizeselected = 20;
  const auto screen = editor();
  const auto stack = screen->navigationController()->childViewControllers().size();
  h().clearConsole();
  folderRow(0);
  EXPECT_TRUE(screen->FolderViewBack->isHidden());
  EXPECT_TRUE(screen->AlertViewBack->isHidden());
  EXPECT_EQ(screen->navigationController()->childViewControllers().size(), stack);
  EXPECT_EQ(AppData::shared().textsizeselected, 20);

  folderRow(1);
  // AlertCross tells which row asked: 1 for Open File, 0 for New. It is set here even though no
  // alert appears.
  EXPECT_EQ(screen->AlertCross, 1);
  EXPECT_TRUE(screen->AlertViewBack->isHidden());
  ASSERT_NE(picker(), nullptr);
  EXPECT_EQ(picker()->documentTypes(), (std::vector<std::string>{"public.text", "public.plain-text"}));
  EXPECT_EQ(picker()->documentPickerMode(), UIDocumentPickerMode::import);
  // The cast gives both sides the delegate type, so the comparison asks whether they are the same
  // object.
  EXPECT_EQ(picker()->delegate(), std::static_pointer_cast<UIDocumentPickerDelegate>(screen));
  EXPECT_TRUE(h().console().empty());
}

TEST_F(EditorMenus, DiscardAfterNewOpensAFreshEmptyEditorFromTheResetState) {
  // Blanks count as content: three spaces are enough to make New ask first.
  typeInDocument("   ");
  // Keeps the old screen, since e() and editor() mean the new one after Discard.
  auto old = editor();
  folderRow(0);
  EXPECT_FALSE(old->AlertViewBack->isHidden());
  EXPECT_FALSE(old->AlertView->isHidden());
  EXPECT_EQ(old->AlertCross, 0);
  ASSERT_TRUE(h().tap(Target::title("Discard")));
  ASSERT_NE(editor(), old);
  EXPECT_EQ(documentText(), "");
  EXPECT_EQ(labelText(e().FileNameLbl), "Input Title");
  // Only the initial empty text. An editor that restores from AppData takes over the earlier
  // entries as well, so a count of 1 shows that AppData was reset before the push.
  EXPECT_EQ(e().textHistory.size(), 1u);
  EXPECT_FALSE(e().SaveBt->isEnabled());
  const AppData& shared = AppData::shared();
  EXPECT_FALSE(shared.textViewText);
  EXPECT_EQ(shared.textHistory.size(), 1u);
  // The default after a reset; a restored editor would have 2 here.
  EXPECT_EQ(shared.TextHistoryCountSubtract, 1);
  // The old screen stays under it, emptied.
  EXPECT_EQ(old->navigationController()->childViewControllers().size(), 2u);
  EXPECT_EQ(old->TextEditorView->text(), u"");
  EXPECT_EQ(labelText(old->FileNameLbl), "Input Title");
  EXPECT_FALSE(old->SaveBt->isEnabled());
  EXPECT_TRUE(old->EditBt->isHidden());
  EXPECT_FALSE(old->TextEditorPlaceHolder->isHidden());
  EXPECT_TRUE(old->AlertViewBack->isHidden());
}

TEST_F(EditorMenus, AlertSaveOpensTheSaveSheetWithTheFieldAsItIsAndChecksIt) {
  struct Case {
    const char16_t* field;
    bool enabled;
  };
  const Case cases[] = {{u"", false}, {u"../up", false}, {u"Notes", true}};
  typeInDocument("   ");
  for (const auto& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.field));
    e().SaveFileTextField->setText(NSString(c.field));
    // Starts the button in the opposite state, so the check passes only if opening the sheet
    // validates the name again.
    e().SaveViewSaveBt->setEnabled(!c.enabled);
    folderRow(0);
    ASSERT_TRUE(h().tap(Target::title("Save changes")));
    EXPECT_TRUE(e().AlertViewBack->isHidden());
    EXPECT_FALSE(e().SaveViewBack->isHidden());
    EXPECT_TRUE(e().SaveFileTextField->isFirstResponder());
    // The fallback "?" keeps a field without any text apart from one holding an empty string,
    // which the first case expects.
    EXPECT_EQ(e().SaveFileTextField->text().value_or(u"?"), c.field);
    EXPECT_EQ(e().SaveViewSaveBt->isEnabled(), c.enabled);
    // The sheet must be closed before the next pass can reach the Folder button.
    ASSERT_TRUE(h().tap("SaveViewCrossBt"));
  }
  // The document emptied while the alert stood: no sheet.
  folderRow(0);
  // Emptied after the alert has opened, so Save has to look at the document again and not rely on
  // the check that raised the alert.
  e().TextEditorView->setText(u"");
  ASSERT_TRUE(h().tap(Target::title("Save changes")));
  EXPECT_TRUE(e().SaveViewBack->isHidden());
  EXPECT_TRUE(e().AlertViewBack->isHidden());
  EXPECT_EQ(documentText(), "");
}

TEST_F(EditorMenus, DiscardAfterOpenFileOpensThePickerAndKeepsEverythingUntilAPick) {
  typeInDocument("keep this");
  // A copy of the captured text, to show that Discard followed by a cancelled pick leaves AppData
  // alone as well as the screen.
  const auto kept = AppData::shared().textViewText;
  folderRow(1);
  EXPECT_FALSE(e().AlertViewBack->isHidden());
  EXPECT_EQ(picker(), nullptr);
  ASSERT_TRUE(h().tap(Target::title("Discard")));
  ASSERT_NE(picker(), nullptr);
  EXPECT_TRUE(h().pickCancel());
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(documentText(), "keep this");
  EXPECT_EQ(labelText(e().FileNameLbl), "Input Title");
  EXPECT_EQ(AppData::shared().textViewText, kept);

  const std::string file = h().home() + "/tmp/picked.txt";
  // Raw bytes and no archive, so the picked file has to be read as plain text.
  ASSERT_TRUE(NSData(std::vector<std::uint8_t>{'n', 'e', 'w'}).writeToURL(NSURL::fileURLWithPath(file), true));
  folderRow(1);
  ASSERT_TRUE(h().tap(Target::title("Discard")));
  EXPECT_TRUE(h().pick({file}));
  EXPECT_EQ(documentText(), "new");
}

TEST_F(EditorMenus, ThePickerComesOnceEveryPresentedScreenIsGone) {
  // Two screens presented one over the other.
  const auto screen = editor();
  auto first = std::make_shared<UIViewController>();
  auto second = std::make_shared<UIViewController>();
  // Each presentation gets a turn of the run loop before the next one, so that second really
  // stands on first.
  screen->presentViewController(first, false);
  h().wait(0);
  first->presentViewController(second, false);
  h().wait(0);
  ASSERT_EQ(h().topViewController(), second);
  int runs = 0;
  screen->dismissPresentedThen([&runs] { ++runs; });
  // The block must not run inside the call: it waits until both screens are gone, which takes the
  // turn below. A picker presented any earlier would meet a screen still on its way out.
  EXPECT_EQ(runs, 0);
  h().wait(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(screen->navigationController()->presentedViewController(), nullptr);

  // With a screen presented the Folder menu cannot be reached by a touch;
  // its row is tapped in code, as a menu left open under it would be.
  screen->presentViewController(first, false);
  h().wait(0);
  screen->tableView_didSelectRowAtIndexPath_(screen->FolderViewTableView.get().get(), rowPath(1));
  h().wait(0);
  ASSERT_NE(picker(), nullptr);
  // Screens are presented from the window's outermost container.
  EXPECT_EQ(picker()->presentingViewController(), UIWindow::keyWindow()->rootViewController());
}

TEST_F(EditorMenus, PrintSendsTheDocumentAsLaidOutUnderItsJobName) {
  typeInDocument("Hello print");
  // An unusual colour, so that the formatter's page colour must have come from the text view.
  e().TextEditorView->setBackgroundColor(fromHexText(u"#FFF2FB"));
  moreRow(4);
  EXPECT_TRUE(e().MoreViewBack->isHidden());
  const auto& job = lastPrintJob();
  ASSERT_TRUE(job);
  EXPECT_EQ(job->jobName, "Print Job");
  ASSERT_FALSE(job->pageTexts.empty());
  EXPECT_EQ(job->pageTexts.front(), "Hello print");
  const auto controller = UIPrintInteractionController::sharedPrintController();
  ASSERT_NE(controller->printInfo, nullptr);
  EXPECT_EQ(controller->printInfo->outputType, UIPrintInfoOutputType::General);
  ASSERT_NE(controller->printFormatter, nullptr);
  EXPECT_EQ(controller->printFormatter->pageBackgroundColor(), fromHexText(u"#FFF2FB"));
  ASSERT_FALSE(h().events().empty());
  // Only the start is compared, because more text may follow the job name; the whole line is
  // printed on failure.
  EXPECT_EQ(h().events().back().rfind("printed \"Print Job\"", 0), 0u) << h().events().back();
}

// A long document prints as fast as its pages come, laid out a few
// paragraphs (or a piece of a long one) at a time, and on the same pages as
// the whole text in one layout.
TEST_F(EditorMenus, PrintingALongDocumentGivesThePagesOfTheWholeTextInOneLayout) {
  NSMutableAttributedString doc;
  NSAttributes body;
  body.font = UIFont::systemFontOfSize(14);
  NSAttributes bold = body;
  bold.font = UIFont::boldSystemFontOfSize(14);
  bold.foregroundColor = UIColor::redColor();
  for (int i = 1; i <= 400; ++i) {
    doc.appendAttributedString(
        NSAttributedString(pw::fromUTF8("Paragraph " + std::to_string(i) + " of the note, "), body));
    doc.appendAttributedString(NSAttributedString(u"with a word in bold", bold));
    // Every 50th paragraph ends in two line breaks instead of the sentence, so 8 of the 400 are
    // followed by an empty paragraph.
    doc.appendAttributedString(NSAttributedString(i % 50 ? u" and a line break.\n" : u"\n\n", body));
  }
  std::u16string paragraph;
  // 800 times 41 characters make one paragraph of 32,800, long enough to be laid out in pieces,
  // with page breaks falling inside it.
  for (int i = 0; i < 800; ++i) paragraph += u"one long paragraph without a line break, ";
  doc.appendAttributedString(NSAttributedString(paragraph + u"\n", body));
  e().TextEditorView->setAttributedText(doc.copy());
  e().TextEditorView->setBackgroundColor(fromHexText(u"#FFF2FB"));

  moreRow(4);
  const auto job = lastPrintJob();
  ASSERT_TRUE(job);
  pw::PrintPageSetup setup;
  // Paper, margin and title are those of the real job, so that the only thing left to differ is
  // how the text was laid out.
  setup.paperSize = pw::serviceSettings().printPaperSize;
  setup.margin = pw::serviceSettings().printMargin;
  setup.title = job->jobName;
  const std::string path = pw::temporaryDirectory() + "reference.pdf";
  const auto reference = pw::test::referenceRenderAttributedTextToPDF(
      e().TextEditorView->attributedText(), e().TextEditorView->backgroundColor(), path, setup, nullptr);
  ASSERT_TRUE(reference);
  // Guards the test itself: on a short document the comparison would say little about laying out
  // in parts.
  EXPECT_GT(job->pageCount, 20);
  EXPECT_EQ(job->pageCount, reference->pageCount);
  // A plain comparison inside EXPECT_TRUE, so that a mismatch does not print the text of every
  // page.
  EXPECT_TRUE(job->pageTexts == reference->pageTexts);
  // The creation date is left out since the two files are written at different moments; all other
  // bytes must agree.
  EXPECT_TRUE(pw::test::pdfWithoutCreationDate(job->path) == pw::test::pdfWithoutCreationDate(path));
}

TEST_F(EditorMenus, TheChosenFontRowStaysMarkedAfterScrollingAway) {
  typeInDocument("text");
  ASSERT_TRUE(h().tap("EditBt"));
  ASSERT_TRUE(h().tap("FontBt"));
  ASSERT_TRUE(h().row("FontTableView", 2));
  EXPECT_EQ(AppData::shared().SelectedFontIndex, 2);
  EXPECT_EQ(e().fontname, e().Fontarray.at(2));

  UITableView& fonts = *e().FontTableView;
  // Checks the visible rows only: row 2 must be blue with its mark shown, and the others black
  // with it hidden. sawChosen makes sure row 2 was among them, as otherwise the loop could pass
  // without testing it.
  const auto expectMarks = [&] {
    const auto rows = fonts.indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    bool sawChosen = false;
    for (const auto& path : rows) {
      auto cell = std::dynamic_pointer_cast<FontTableViewCell>(fonts.cellForRowAtIndexPath(path));
      ASSERT_NE(cell, nullptr);
      const bool chosen = path.row == 2;
      sawChosen |= chosen;
      EXPECT_EQ(cell->FontName->textColor(), chosen ? fromHexText(u"#0078E5") : UIColor::blackColor()) << path.row;
      EXPECT_EQ(cell->CellSelected->isHidden(), !chosen) << path.row;
    }
    EXPECT_TRUE(sawChosen);
  };
  expectMarks();
  // Enough rows for the jump to the last one to take row 2 out of view.
  ASSERT_GT(e().Fontarray.size(), 20u);
  fonts.scrollToRowAtIndexPath(rowPath(static_cast<NSInteger>(e().Fontarray.size()) - 1), false);
  // Lays the end of the list out now, so that cells can be reused for its rows. Without it the
  // second scroll could undo the first before any row was drawn, and the mark would never be put
  // to the test.
  fonts.layoutIfNeeded();
  fonts.scrollToRowAtIndexPath(rowPath(0), false);
  fonts.layoutIfNeeded();
  expectMarks();
}

}  // namespace
}  // namespace pw::test
