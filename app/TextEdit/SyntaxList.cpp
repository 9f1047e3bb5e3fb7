// The editor's list of languages and visual styles (the table of tag 1):
// the keyword conversions a language row runs, and the page backgrounds a
// visual-style row gives.
#include "app/TextEditViewController.h"

#include <algorithm>

#include "app/AppConstants.h"
#include "app/ColorText.h"
#include "app/TextEdit/EditorAreas.h"

// ---- the list of languages and visual styles ----------------------------------------------------

namespace {

// The list's heading for each of its contents. The close button tells the two
// apart by the heading shown.
constexpr const char16_t* kLanguagesHeading = u"syntax";
constexpr const char16_t* kVisualStylesHeading = u"Visual style";

}  // namespace

// The order is a contract with runSyntaxRow, which picks the conversion by row number and not by
// name: row 0 is "Plain text", row 4 "Javascript", row 7 "C++". A language added or moved here
// needs its case there moved too.
std::vector<NSString> TextEditViewController::languageTable() {
  return {u"Plain text", u"Swift", u"Java", u"Python", u"Javascript", u"Ruby", u"C", u"C++", u"C#"};
}

// Each colour is kept as hex text and turned into a UIColor only when its row is chosen, in
// markVisualStyleRow. Row 0 is the same white that SyntaxViewCrossBt_ paints when the style list
// is closed.
std::vector<visualStyle> TextEditViewController::visualStyleTable() {
  return {
      {u"Default", u"#FFFFFF"},         {u"Git Hub", u"#FFFFF8"},          {u"Git Hub V2", u"#FFF8EF"},
      {u"Tomorrow", u"#FFF2FB"},        {u"Hemisu", u"#FFF1F1"},           {u"Atelier Cave", u"#FEFFEE"},
      {u"Atelier Dune", u"#FEF7F1"},    {u"Atelier Esturary", u"#FCF3FF"}, {u"Atelier Forest", u"#F7F4F4"},
      {u"Atelier Health", u"#F5FEFF"},  {u"Atelier LakeSide", u"#F4FFF2"}, {u"Atelier Plateau", u"#F4F3FD"},
      {u"Atelier Savanna", u"#F3FFFC"}, {u"Atelier seaside", u"#F0F5FD"},  {u"Atelier sulphurpool", u"#EEFFFD"},
  };
}

// Zero means the languages; every other value counts as the visual styles.
bool TextEditViewController::showsVisualStyles() const { return SyntaxOrVisualStyle != 0; }

// The content is stored before the reload because syntaxListCell reads it, through
// showsVisualStyles, to decide what a row shows. The text is captured anew at each opening, so
// closing goes back to the text of the latest opening, not of the first.
void TextEditViewController::openSyntaxList(SyntaxListContent content) {
  SyntaxOrVisualStyle = static_cast<NSInteger>(content);
  SyntaxViewTableView->reloadData();
  SyntaxViewBack->setHidden(false);
  // What the language list's close button goes back to.
  AllText = TextEditorView->attributedText();
}

// Builds a row for whichever content the list shows now. The heading is set here as well, while
// cells are made, and SyntaxViewCrossBt_ later reads it back to know which list it is closing.
Ref<UITableViewCell> TextEditViewController::syntaxListCell(UITableView* tableView, const NSIndexPath& indexPath) {
  const NSInteger row = indexPath.row;
  const auto r = static_cast<std::size_t>(row);
  auto [cell, syntax] =
      textedit::dequeueCell<SyntaxTableViewCell>(SyntaxViewTableView, u"SyntaxTableViewCell", indexPath);
  const bool styles = showsVisualStyles();
  SYntaxtOrVisualStyleLbl->setText(styles ? kVisualStylesHeading : kLanguagesHeading);
  const std::vector<CellData>& marks = styles ? VisualStyleSelectedArray : SyntaxSelectedArray;
  const bool known = styles ? textedit::hasRow(VisualStyleArray, row) : textedit::hasRow(SyntaxlanguagesArray, row);
  // A cell of another class, or a row past the end of the current table, goes back without label,
  // action or mark. This check must stay ahead of the indexing by r below.
  if (!syntax || !known) {
    textedit::clearSelectedBackground(*cell);
    return cell;
  }
  syntax->LanguageNameLbl->setText(styles ? VisualStyleArray[r].StyleName : SyntaxlanguagesArray[r]);
  textedit::clearSelectedBackground(*syntax);
  // The cell belongs to the table and the table to this screen, so the
  // closure holds both weakly: a strong hold would keep the screen alive
  // for ever.
  Weak<TextEditViewController> screen = weakRef<TextEditViewController>();
  Weak<UITableView> table = tableView ? tableView->weakRef<UITableView>() : Weak<UITableView>();
  // The closure keeps the row and the kind of list by value, so a tap acts on what the cell showed
  // when it was built, even if SyntaxOrVisualStyle has changed since.
  syntax->buttonAction = [screen, table, indexPath, styles] {
    const auto self = screen.lock();
    if (!self) return;
    const auto list = table.lock();
    if (styles) {
      // The table may be gone by now, in which case this passes null; the row is still marked and
      // only the reload is left out.
      self->selectVisualStyleRow(indexPath, list.get());
    } else {
      self->selectSyntaxRow(indexPath, list.get());
    }
  };
  const textedit::MenuCellSizes k = textedit::menuCellSizes(pw::deviceClassOf(screenWidth, screenHeight));
  textedit::setLookedUpFont(*syntax->LanguageNameLbl, pw::kMenuFontName, k.label);
  syntax->SyntaxSelectBtwidht->setConstant(k.selectButton);
  syntax->SyntaxSelectBtHeight->setConstant(k.selectButton);
  // The flag reads backwards: isSelected false means the chosen row, hence the negation. The
  // hasRow test comes first so that a mark list shorter than the table is not read past its end.
  syntax->SyntaxSelectBt->setSelected(textedit::hasRow(marks, row) && !marks[r].isSelected);
  return cell;
}

// Closing by this button takes the choice back, whereas choosing a row hides the list and keeps
// it. Languages return to the captured text, visual styles to a white page, and in both cases row
// 0 becomes the chosen one.
void TextEditViewController::SyntaxViewCrossBt_(const Ref<UIButton>& /*sender*/) {
  SyntaxViewBack->setHidden(true);
  if (SYntaxtOrVisualStyleLbl->text() == NSString(kLanguagesHeading)) {
    // All rows are first set to true, meaning not chosen, then row 0 is set to false. With a count
    // of 0 the list is empty, and the check on the next line keeps index 0 from being touched.
    SyntaxSelectedArray.assign(static_cast<std::size_t>(SyntaxnumberOfCells), CellData{true});
    if (!SyntaxSelectedArray.empty()) SyntaxSelectedArray[0].isSelected = false;
    if (AllText) TextEditorView->setAttributedText(*AllText);
  } else {
    VisualStyleSelectedArray.assign(static_cast<std::size_t>(VisualStylenumberOfCells), CellData{true});
    if (!VisualStyleSelectedArray.empty()) VisualStyleSelectedArray[0].isSelected = false;
    colourPage(fromHexText(u"#FFFFFF"));
  }
  SyntaxViewTableView->reloadData();
}

// ---- languages ----------------------------------------------------------------------------------

// Runs the language row and marks it the chosen one.
void TextEditViewController::runSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView) {
  // A row outside 0 to 8 converts nothing, yet the steps after the switch still run: the list
  // closes and no row keeps the chosen mark.
  switch (indexPath.row) {
    case 0: applyPlainTextSyntax(); break;
    case 1: applySwiftSyntax(); break;
    case 2: applyJavaSyntax(); break;
    case 3: applyPythonSyntax(); break;
    case 4: applyJavaScriptSyntax(); break;
    case 5: applyRubySyntax(); break;
    case 6: applyCSyntax(); break;
    case 7: applyCPlusPlusSyntax(); break;
    case 8: applyCSharpSyntax(); break;
    default: break;
  }
  SyntaxViewBack->setHidden(true);
  for (std::size_t i = 0; i < SyntaxSelectedArray.size(); ++i) {
    // Only the chosen row gets false. Choosing row 2 of nine gives true, true, false, then six
    // times true, which also clears the earlier choice.
    SyntaxSelectedArray[i].isSelected = static_cast<NSInteger>(i) != indexPath.row;
  }
  selectedSyntaxIndexPath = indexPath;
  if (tableView) tableView->reloadData();
}

// recordChange comes last, when the text view already holds the converted text.
void TextEditViewController::didSelectSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView) {
  runSyntaxRow(indexPath, tableView);
  recordChange();
}

// The way in from the button inside a cell, through its buttonAction; it runs and marks the row
// without calling recordChange.
void TextEditViewController::selectSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView) {
  runSyntaxRow(indexPath, tableView);
}

// The document's plain text rewritten and coloured by the language's table;
// the old attributes go. The text view always yields a text (an empty one
// for an empty document, which stays empty).
void TextEditViewController::convertDocument(SyntaxLanguage language) {
  const NSString text = TextEditorView->text();
  // The callback colours the text being built, not the one on screen; the view gets the finished
  // result in a single assignment.
  TextEditorView->setAttributedText(
      convertKeywords(text, language, chosenFont(formattingSize()),
                      [this](const NSTextCheckingResult* match, NSMutableAttributedString& built,
                             const UIColor& colour) { colourKeywordMatch(match, built, colour); }));
}

void TextEditViewController::colourKeywordMatch(const NSTextCheckingResult* match, NSMutableAttributedString& text,
                                                const UIColor& colour) {
  addKeywordColour(match, text, colour);
}

// Unlike the other languages this does not go through convertDocument: it resets colour and font
// on the view and leaves the characters alone, so words rewritten by an earlier conversion stay
// rewritten.
void TextEditViewController::applyPlainTextSyntax() {
  TextEditorView->setTextColor(UIColor::blackColor());
  TextEditorView->setFont(chosenFont(formattingSize()));
}

void TextEditViewController::applySwiftSyntax() { convertDocument(SyntaxLanguage::Swift); }

void TextEditViewController::applyJavaSyntax() { convertDocument(SyntaxLanguage::Java); }

void TextEditViewController::applyPythonSyntax() { convertDocument(SyntaxLanguage::Python); }

void TextEditViewController::applyJavaScriptSyntax() { convertDocument(SyntaxLanguage::JavaScript); }

void TextEditViewController::applyRubySyntax() { convertDocument(SyntaxLanguage::Ruby); }

void TextEditViewController::applyCSyntax() { convertDocument(SyntaxLanguage::C); }

void TextEditViewController::applyCPlusPlusSyntax() { convertDocument(SyntaxLanguage::CPlusPlus); }

void TextEditViewController::applyCSharpSyntax() { convertDocument(SyntaxLanguage::CSharp); }

// ---- visual styles ------------------------------------------------------------------------------

// A style colours the page's backgrounds only: no character changes, and
// neither the file nor AppData keeps it, so a new editor starts with the
// storyboard's backgrounds.
std::optional<UIColor> TextEditViewController::markVisualStyleRow(const NSIndexPath& indexPath,
                                                                  UITableView* tableView) {
  // Checked before anything is changed, so a refused row leaves marks, stored index path and table
  // as they were. With fifteen styles, rows 0 to 14 pass and 15 gives nullopt.
  if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(VisualStyleArray.size())) return std::nullopt;
  for (std::size_t i = 0; i < VisualStyleSelectedArray.size(); ++i) {
    VisualStyleSelectedArray[i].isSelected = static_cast<NSInteger>(i) != indexPath.row;
  }
  selectedVisualStyleIndexPath = indexPath;
  if (tableView) tableView->reloadData();
  // The colour is returned rather than applied, because the two callers do not paint the same set
  // of views.
  return fromHexText(VisualStyleArray[static_cast<std::size_t>(indexPath.row)].StyleColor);
}

// The text view, the view behind it and the details line are painted together so that the page
// shows one colour.
void TextEditViewController::colourPage(const UIColor& colour) {
  TextEditorView->setBackgroundColor(colour);
  TextEditorViewBack->setBackgroundColor(colour);
  FileDeatailsView->setBackgroundColor(colour);
}

void TextEditViewController::didSelectVisualStyleRow(const NSIndexPath& indexPath, UITableView* tableView) {
  const std::optional<UIColor> colour = markVisualStyleRow(indexPath, tableView);
  // No colour means the row was out of range: nothing is painted and the list stays open.
  if (!colour) return;
  colourPage(*colour);
  InputTitleTextField->setBackgroundColor(*colour);
  SyntaxViewBack->setHidden(true);
}

// The counterpart of selectSyntaxRow for styles, run from the button inside a cell. It paints the
// page views but not the title field, which didSelectVisualStyleRow colours too.
void TextEditViewController::selectVisualStyleRow(const NSIndexPath& indexPath, UITableView* tableView) {
  const std::optional<UIColor> colour = markVisualStyleRow(indexPath, tableView);
  if (!colour) return;
  colourPage(*colour);
  SyntaxViewBack->setHidden(true);
  // Adds nothing unless the document changed since the last entry.
  saveTextHistory();
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerSyntaxList(Names& c) {
  // The quoted names are what the storyboard's connections are looked up by, so they must match it
  // letter for letter, odd spellings included; renaming a member does not allow renaming its
  // string.
  c.outlet("SyntaxViewBack", &TextEditViewController::SyntaxViewBack);
  c.outlet("SyntaxViewHide", &TextEditViewController::SyntaxViewHide);
  c.outlet("SyntaxView", &TextEditViewController::SyntaxView);
  c.outlet("SyntaxViewHeight", &TextEditViewController::SyntaxViewHeight);
  c.outlet("SyntaxViewCrossBt", &TextEditViewController::SyntaxViewCrossBt);
  c.outlet("SyntaxViewTableView", &TextEditViewController::SyntaxViewTableView);
  c.outlet("SYntaxtOrVisualStyleLbl", &TextEditViewController::SYntaxtOrVisualStyleLbl);
  // The action's name ends in a colon for its sender argument, and the method ends in an
  // underscore because the outlet of the button already has the plain name.
  c.action("SyntaxViewCrossBt:", &TextEditViewController::SyntaxViewCrossBt_);
}
