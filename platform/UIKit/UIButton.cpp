/*
 * Keeps a button's title, title colour and images in maps keyed by control state, and copies the
 * values for the current state into the label and image view. The setters for title, title colour
 * and image, and the overrides that change the state, end in refresh(), which reads the maps
 * through the same lookup as the getters. Code that adds another per-state value shown by the
 * label or image view has to go through refresh() too.
 */
#include "platform/UIKit/UIButton.h"

namespace pw::linkage {
extern const bool UIButtonLinked;
const bool UIButtonLinked = true;
}  // namespace pw::linkage

UIButton::UIButton() : titleLabel_(std::make_shared<UILabel>()), imageView_(std::make_shared<UIImageView>()) {
  // A button's title is in the system font at 15 points, not a label's 17.
  titleLabel_->setFont(UIFont::systemFontOfSize(15));
}

UIButton::UIButton(CGRect frame) : UIButton() { setFrame(frame); }

Ref<UIButton> UIButton::buttonWithType(UIButtonType type) {
  auto b = std::make_shared<UIButton>();
  b->type_ = type;
  return b;
}

// Matches the whole state value first, then the normal state, and gives null when neither has an
// entry. The pointer leads into the map itself, so callers copy the value out at once.
template <class Map>
static auto lookup(const Map& m, UIControlState state) -> const typename Map::mapped_type* {
  auto it = m.find(state);
  if (it == m.end()) it = m.find(UIControlStateNormal);
  return it == m.end() ? nullptr : &it->second;
}

// Null removes the state's own entry, so the normal title shows through again. An empty string is
// stored as a value and hides the normal title.
void UIButton::setTitle(std::optional<NSString> title, UIControlState state) {
  if (title)
    titles_[state] = std::move(*title);
  else
    titles_.erase(state);
  refresh();
}

std::optional<NSString> UIButton::titleForState(UIControlState state) const {
  if (auto* t = lookup(titles_, state)) return *t;
  return std::nullopt;
}

void UIButton::setTitleColor(std::optional<UIColor> color, UIControlState state) {
  if (color)
    titleColors_[state] = std::move(*color);
  else
    titleColors_.erase(state);
  refresh();
}

std::optional<UIColor> UIButton::titleColorForState(UIControlState state) const {
  if (auto* c = lookup(titleColors_, state)) return *c;
  return std::nullopt;
}

void UIButton::setImage(Ref<UIImage> image, UIControlState state) {
  if (image)
    images_[state] = std::move(image);
  else
    images_.erase(state);
  refresh();
}

Ref<UIImage> UIButton::imageForState(UIControlState state) const {
  auto* i = lookup(images_, state);
  return i ? *i : nullptr;
}

void UIButton::setBackgroundImage(Ref<UIImage> image, UIControlState state) {
  if (image)
    backgroundImages_[state] = std::move(image);
  else
    backgroundImages_.erase(state);
}

Ref<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
  auto* i = lookup(backgroundImages_, state);
  return i ? *i : nullptr;
}

void UIButton::refresh() {
  UIControlState s = state();
  titleLabel_->setText(titleForState(s));
  if (auto c = titleColorForState(s)) titleLabel_->setTextColor(*c);
  imageView_->setImage(imageForState(s));
}

// The base class goes first because refresh() reads state(); the other way round, the label and
// image would show the state being left.
void UIButton::setEnabled(bool enabled) {
  UIControl::setEnabled(enabled);
  refresh();
}

void UIButton::setSelected(bool selected) {
  UIControl::setSelected(selected);
  refresh();
}

void UIButton::setHighlighted(bool highlighted) {
  UIControl::setHighlighted(highlighted);
  refresh();
}

PW_REGISTER_CLASS(UIButton, UIControl, c) {
  // The normal state's values; other states come from the storyboard's
  // per-state elements.
  c.optionalKeyPath<NSString>(
      "title", [](UIButton& b, const std::optional<NSString>& t) { b.setTitle(t, UIControlStateNormal); },
      [](UIButton& b) { return b.titleForState(UIControlStateNormal); });
  c.keyPath<Ref<UIImage>>(
      "image", [](UIButton& b, const Ref<UIImage>& i) { b.setImage(i, UIControlStateNormal); },
      [](UIButton& b) { return b.imageForState(UIControlStateNormal); });
  // The label and image view get a getter but no setter, since the button creates both itself and
  // refresh() uses them without a null check.
  c.keyPath<Ref<UILabel>>("titleLabel", {}, [](UIButton& b) { return b.titleLabel(); });
  c.keyPath<Ref<UIImageView>>("imageView", {}, [](UIButton& b) { return b.imageView(); });
}
