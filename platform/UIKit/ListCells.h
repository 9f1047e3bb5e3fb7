#pragma once
// The data and cells part of the list-view shell (ListView.h) that tables and
// collections share: the counts per section (asked at once by a reload, else
// at the next layout pass), the cells made from storyboard prototypes or
// factories and kept in a pool per reuse identifier, and the cells on screen
// by index path. The list view computes the frames; this places cells for
// those that meet the shown rect.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSIndexPath.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UIView.h"

namespace pw {

template <class Cell>
class ListCells {
 public:
  using Factory = std::function<Ref<Cell>()>;

  // ---- counts ----
  bool needsReload() const { return needsReload_; }
  void setNeedsReload() { needsReload_ = true; }
  // Takes the counts now; the cells on screen are replaced at the next layout.
  void reload(std::vector<NSInteger> counts) {
    counts_ = std::move(counts);
    needsReload_ = false;
    cellsDirty_ = true;
  }
  NSInteger sections() const { return static_cast<NSInteger>(counts_.size()); }
  NSInteger countInSection(NSInteger section) const {
    if (section < 0 || section >= sections()) return 0;
    return counts_[static_cast<std::size_t>(section)];
  }

  // ---- making and reusing cells ----
  void registerPrototype(const NSString& identifier, std::shared_ptr<const CellPrototype> prototype) {
    prototypes_[identifier] = std::move(prototype);
  }
  void registerFactory(const NSString& identifier, Factory factory) { factories_[identifier] = std::move(factory); }
  // A pooled cell (prepared for reuse) or a new one; null when nothing is
  // registered for the identifier.
  Ref<Cell> dequeue(const NSString& identifier) {
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
      auto cell = pool.back();
      pool.pop_back();
      cell->prepareForReuse();
      return cell;
    }
    Ref<Cell> cell;
    if (auto it = prototypes_.find(identifier); it != prototypes_.end()) {
      cell = std::dynamic_pointer_cast<Cell>(it->second->instantiate());
    } else if (auto f = factories_.find(identifier); f != factories_.end()) {
      cell = f->second();
    }
    if (cell) cell->setReuseIdentifier(identifier);
    return cell;
  }

  // Table cells take an animated flag, collection cells do not.
  static void setCellSelected(Cell& cell, bool selected, bool animated = false) {
    if constexpr (requires { cell.setSelected(selected, animated); }) {
      cell.setSelected(selected, animated);
    } else {
      cell.setSelected(selected);
    }
  }

  // ---- cells on screen ----
  std::vector<Ref<Cell>> visibleCells() const {
    std::vector<Ref<Cell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
  }
  std::vector<NSIndexPath> visiblePaths() const {
    std::vector<NSIndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
  }
  Ref<Cell> cellAt(const NSIndexPath& path) const {
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
  }
  std::optional<NSIndexPath> pathOf(const Cell& cell) const {
    for (const auto& [path, c] : visible_) {
      if (c.get() == &cell) return path;
    }
    return std::nullopt;
  }

  // The layout's part: after a reload every cell on screen goes back to the
  // pool; then so does each cell whose frame no longer meets `shown`, and
  // each frame that meets it without a cell asks `make` for one (selected
  // when its path is `selected`). Cells sit at their frame minus
  // `placementOffset`. A null `make` (no data source) places no new cells.
  void place(UIView& list, const std::map<NSIndexPath, CGRect>& frames, const CGRect& shown,
             const std::function<bool(const CGRect&, const CGRect&)>& meets, CGPoint placementOffset,
             const std::function<Ref<Cell>(const NSIndexPath&)>& make, const std::optional<NSIndexPath>& selected) {
    if (cellsDirty_) {
      for (const auto& [path, cell] : visible_) recycle(list, cell);
      visible_.clear();
      cellsDirty_ = false;
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
      auto frame = frames.find(it->first);
      if (frame == frames.end() || !meets(frame->second, shown)) {
        recycle(list, it->second);
        it = visible_.erase(it);
      } else {
        ++it;
      }
    }
    for (const auto& [path, frame] : frames) {
      if (!meets(frame, shown)) continue;
      Ref<Cell> cell = cellAt(path);
      if (!cell) {
        if (!make) break;
        cell = make(path);
        if (!cell) continue;
        visible_[path] = cell;
        setCellSelected(*cell, selected == path);
      }
      cell->setFrame({{frame.origin.x - placementOffset.x, frame.origin.y - placementOffset.y}, frame.size});
      if (cell->superview().get() != &list) list.addSubview(cell);
    }
  }

 private:
  void recycle(UIView& list, const Ref<Cell>& cell) {
    setCellSelected(*cell, false);
    if (cell->superview().get() == &list) cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
  }

  std::vector<NSInteger> counts_;
  bool needsReload_ = true;
  bool cellsDirty_ = true;
  std::map<NSString, std::shared_ptr<const CellPrototype>> prototypes_;
  std::map<NSString, Factory> factories_;
  std::map<NSString, std::vector<Ref<Cell>>> pool_;
  std::map<NSIndexPath, Ref<Cell>> visible_;
};

}  // namespace pw
