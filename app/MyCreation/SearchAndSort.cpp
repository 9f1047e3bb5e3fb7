// The library's search field and its sort panel.
#include "app/MyCreationViewController.h"

#include <algorithm>

#include "app/MyCreation/LibraryAreas.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSStringExtras.h"

// ---- the search field ---------------------------------------------------------------------------

bool MyCreationViewController::searchTextIsEmpty() const {
  // Blanks count as text here, so a search for a single space is a real search.
  const std::optional<NSString> text = FileSearchTf->text();
  return !text || text->empty();
}

// Returns a reference into one of the two lists, so it is valid only until that list is changed;
// row numbers from the table index the list chosen here.
const std::vector<FileInfo>& MyCreationViewController::shownFiles() const {
  return searchTextIsEmpty() ? fileList : filteredTableData;
}

std::vector<FileInfo> MyCreationViewController::filesMatchingSearch(const std::vector<FileInfo>& list,
                                                                    const NSString& searchText) {
  // Both sides are lowercased, so "REP" finds "Report.txt"; the extension is part of the name and
  // matches too.
  const NSString needle = pw::lowercased(searchText);
  std::vector<FileInfo> matches;
  for (const FileInfo& file : list) {
    if (pw::canonicallyContains(pw::lowercased(file.name), needle)) matches.push_back(file);
  }
  return matches;
}

// Has to follow a change to fileList during a search, because the matches are copies. With no
// search text the old matches stay, unused, as shownFiles then picks fileList.
void MyCreationViewController::refilterSearchResult() {
  if (!searchTextIsEmpty()) filteredTableData = filesMatchingSearch(fileList, *FileSearchTf->text());
}

void MyCreationViewController::SearchCrossBt_() {
  // The text has to be empty before the table reloads, since shownFiles looks at the field to
  // choose the list.
  FileSearchTf->setText(NSString());
  FileSearchTf->resignFirstResponder();
  FileListTableView->reloadData();
  SearchCrossView->setHidden(true);
  updateEmptyListMessage();
}

// ---- the sort panel -----------------------------------------------------------------------------

void MyCreationViewController::MoreBt_() {
  MoreView->setHidden(false);
  FileFeatureView->setHidden(true);
  FileSearchTf->resignFirstResponder();
  // Clearing the search makes the table show fileList, which is the list the sort actions reorder.
  FileSearchTf->setText(NSString());
  FileListTableView->reloadData();
  SearchCrossView->setHidden(true);
  updateEmptyListMessage();
}

// Code-point order puts capitals before small letters and compares digits one by one: "Zoo" comes
// before "apple", and "10" before "9".
void MyCreationViewController::ShortAtoZBt_() {
  sortFileList(u"ShortAToZ IS CALL",
               [](const FileInfo& a, const FileInfo& b) { return pw::compareByCodePoint(a.name, b.name) < 0; });
}

void MyCreationViewController::ShortZtoABt_() {
  // Swapping the arguments reverses the order and still gives false for equal names, as
  // std::stable_sort requires.
  sortFileList(u"ShortZToA IS CALL",
               [](const FileInfo& a, const FileInfo& b) { return pw::compareByCodePoint(b.name, a.name) < 0; });
}

void MyCreationViewController::ShortDateBt_() {
  sortFileList(u"ShortDate IS CALL", [](const FileInfo& a, const FileInfo& b) { return a.date < b.date; });
}

void MyCreationViewController::sortFileList(const NSString& logText,
                                            const std::function<bool(const FileInfo&, const FileInfo&)>& ordering) {
  pw::print(logText);
  // Stable, so entries the ordering does not separate keep their order (also
  // when sorting descending). The search result keeps its own order until
  // the search text changes.
  std::stable_sort(fileList.begin(), fileList.end(), ordering);
  FileListTableView->reloadData();
  MoreView->setHidden(true);
}

// ---- names for the storyboard -------------------------------------------------------------------

void library::registerSearchAndSort(Names& c) {
  c.outlet("FileSearchTfBack", &MyCreationViewController::FileSearchTfBack);
  c.outlet("FileSearchTf", &MyCreationViewController::FileSearchTf);
  c.outlet("SearchCrossView", &MyCreationViewController::SearchCrossView);
  c.action("ShortAtoZBt:", &MyCreationViewController::ShortAtoZBt_);
  c.action("ShortZtoABt:", &MyCreationViewController::ShortZtoABt_);
  c.action("ShortDateBt:", &MyCreationViewController::ShortDateBt_);
  c.action("SearchCrossBt:", &MyCreationViewController::SearchCrossBt_);
  c.action("MoreBt:", &MyCreationViewController::MoreBt_);
}
