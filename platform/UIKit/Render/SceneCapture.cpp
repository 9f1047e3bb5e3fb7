// Capturing a scene: the walk over the view tree. Everything here only
// reads views; it calls nothing that lays out, loads cells or tells a
// delegate.

#include <algorithm>
#include <cmath>

#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/Render/ScreenRenderer.h"
#include "platform/UIKit/UIActivityIndicatorView.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIWindow.h"

namespace pw::render {

// ---- colours ------------------------------------------------------------------------

Colour Colour::of(const UIColor& c, double alpha) {
  // NaN and both infinities become 0, so a bad component never reaches the scene. A NaN left in
  // would pass through std::clamp unchanged and make a scene differ from itself, as NaN equals
  // nothing.
  auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  // Each alpha is clamped on its own before the two are multiplied: a colour of alpha 0.5 in a
  // view of alpha 0.5 comes out at 0.25.
  return {unit(c.red()), unit(c.green()), unit(c.blue()), unit(c.alpha()) * unit(alpha)};
}

// An unset colour turns into the default Colour with alpha 0, so callers need only ask visible()
// and have no second case for "no colour".
Colour Colour::of(const std::optional<UIColor>& c, double alpha) { return c ? of(*c, alpha) : Colour{}; }

namespace {

// Emplaced as the step's own alternative: a step made as a variant first
// and then moved costs a copy (and gcc warns about its other alternatives).
template <class S>
void add(Scene& scene, S&& s) {
  // When an lvalue is passed, S is a reference type. std::decay_t strips it so that the name
  // matches an alternative of Step.
  scene.steps.emplace_back(std::in_place_type<std::decay_t<S>>, std::forward<S>(s));
}

// Light-mode colours of the platform's own drawing.
const UIColor& tint() {
  static const UIColor c = UIColor::systemBlueColor();
  return c;
}
// The first three arguments run from 0 to 255 but alpha from 0 to 1: rgb(120, 120, 128, 0.2) is a
// grey at one fifth strength.
UIColor rgb(int r, int g, int b, double a = 1) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, a); }

// Made on first use and never destroyed, so a painter can be registered from another file's static
// initialiser and the list still exists while static objects are torn down.
std::vector<ViewPainter>& painters() {
  static std::vector<ViewPainter>* p = new std::vector<ViewPainter>;
  return *p;
}

CGRect offsetRect(CGRect r, CGPoint by) { return {{r.origin.x + by.x, r.origin.y + by.y}, r.size}; }

// Zero sizes pass; negative, infinite and NaN ones do not. Callers drop what fails here, which
// keeps such numbers out of the steps.
bool finiteRect(const CGRect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height) && r.size.width >= 0 && r.size.height >= 0;
}

// Where an image of `size` lies in `box` under a content mode.
CGRect contentRect(UIViewContentMode mode, CGRect box, CGSize size) {
  const CGFloat w = size.width, h = size.height;
  const CGFloat bx = box.origin.x, by = box.origin.y, bw = box.size.width, bh = box.size.height;
  // The result may reach outside the box, and nothing here cuts it. For a 200x100 image in a
  // 100x100 box, fit scales by 0.5 to 100x50 placed 25 down, while fill scales by 1 and starts 50
  // to the left of the box.
  switch (mode) {
    case UIViewContentMode::scaleToFill:
    case UIViewContentMode::redraw: return box;
    case UIViewContentMode::scaleAspectFit:
    case UIViewContentMode::scaleAspectFill: {
      // Guards the divisions below: an image without width or height has no aspect ratio to keep,
      // so it takes the whole box.
      if (w <= 0 || h <= 0) return box;
      const CGFloat s = mode == UIViewContentMode::scaleAspectFit ? std::min(bw / w, bh / h) : std::max(bw / w, bh / h);
      return {{bx + (bw - w * s) / 2, by + (bh - h * s) / 2}, {w * s, h * s}};
    }
    // From here on the image keeps its own size and the mode only picks where it sits. One larger
    // than the box gets a negative offset when centred and sticks out evenly.
    case UIViewContentMode::center: return {{bx + (bw - w) / 2, by + (bh - h) / 2}, size};
    case UIViewContentMode::top: return {{bx + (bw - w) / 2, by}, size};
    case UIViewContentMode::bottom: return {{bx + (bw - w) / 2, by + bh - h}, size};
    case UIViewContentMode::left: return {{bx, by + (bh - h) / 2}, size};
    case UIViewContentMode::right: return {{bx + bw - w, by + (bh - h) / 2}, size};
    case UIViewContentMode::topLeft: return {{bx, by}, size};
    case UIViewContentMode::topRight: return {{bx + bw - w, by}, size};
    case UIViewContentMode::bottomLeft: return {{bx, by + bh - h}, size};
    case UIViewContentMode::bottomRight: return {{bx + bw - w, by + bh - h}, size};
  }
  // Reached only when the mode holds a value that is none of the cases above.
  return box;
}

// Walks the tree depth first and appends steps to a scene it does not own. Beside the steps it
// keeps a stack of clip rectangles that grows and shrinks with the Clip and Unclip steps it emits,
// so it can leave out what would not show.
class Builder {
 public:
  // The scene's size must be set before this runs, since it becomes the bottom entry of the clip
  // stack. That entry is never popped, so clips_.back() is valid throughout the walk.
  explicit Builder(Scene& scene) : scene_(scene) { clips_.push_back({{0, 0}, scene.size}); }

  // `origin`: where the superview's coordinate system has its (0, 0), in
  // window coordinates.
  void visit(const UIView& view, CGPoint origin, double parentAlpha) {
    // This return and the ones for zero alpha and a bad frame drop the whole subtree, not just the
    // view itself.
    if (view.isHidden()) return;
    const double alpha = parentAlpha * std::clamp(std::isfinite(view.alpha()) ? view.alpha() : 0.0, 0.0, 1.0);
    if (alpha <= 0) return;
    const CGRect frame = view.frame();
    if (!finiteRect(frame)) return;
    const CGRect rect = offsetRect(frame, origin);
    // A scroll view clips whatever its clipsToBounds says, because its content is normally larger
    // than its frame.
    const bool clips = view.clipsToBounds() || dynamic_cast<const UIScrollView*>(&view) != nullptr;
    const bool onScreen = pw::rectOverlap(rect, clips_.back()).has_value();
    // A view outside the clip draws nothing of its own; its subviews may
    // still reach into the clip unless it clips them too.
    if (!onScreen && clips) return;

    const CALayer& layer = *view.layer();
    const Shape shape{rect, std::max<CGFloat>(0, layer.cornerRadius()), layer.maskedCorners()};
    const Colour background = Colour::of(view.backgroundColor(), alpha);
    if (onScreen) {
      // The shadow is added before the fill so that it lies underneath, and before the view's own
      // Clip, which would otherwise cut away the part outside the shape. A view without a visible
      // background casts none.
      if (layer.shadowOpacity() > 0 && layer.shadowColor() && background.visible()) {
        // Three factors meet here: an opaque black shadow of opacity 0.3 on a view whose alpha
        // comes to 0.5 is painted at 0.15.
        Colour c = Colour::of(*layer.shadowColor(), alpha * std::min(1.0, static_cast<double>(layer.shadowOpacity())));
        if (c.visible()) {
          add(scene_, step::Shadow{shape, c, layer.shadowOffset(), std::max<CGFloat>(0, layer.shadowRadius())});
        }
      }
      if (background.visible()) add(scene_, step::Fill{shape, background});
    }
    if (clips) {
      add(scene_, step::Clip{shape});
      // The overlap has a value here: a clipping view without one returned above. Only the
      // rectangle is tracked, not rounded corners, so a view hidden entirely by a rounded corner
      // still adds its steps.
      clips_.push_back(*pw::rectOverlap(rect, clips_.back()));
    }
    if (onScreen) content(view, rect, alpha);

    // Subviews are placed relative to the bounds origin, which is how scrolling shows. With the
    // view at y 64 and a bounds origin of 100, inner.y is -36, and a subview at y 120 lands at 84
    // in the window.
    const CGPoint inner{rect.origin.x - view.bounds().origin.x, rect.origin.y - view.bounds().origin.y};
    for (const Ref<UIView>& sub : view.subviews()) {
      if (sub) visit(*sub, inner, alpha);
    }
    if (onScreen) overContent(view, inner, alpha);

    // Nothing returns between the Clip above and this point, so each Clip gets its Unclip and
    // clips_ is back to what the caller had.
    if (clips) {
      add(scene_, step::Unclip{});
      clips_.pop_back();
    }
    // The border comes last, after the subviews and outside the view's own clip, so it lies over
    // the subviews as a layer's border does.
    if (onScreen && layer.borderWidth() > 0 && layer.borderColor()) {
      Colour c = Colour::of(*layer.borderColor(), alpha);
      if (c.visible()) add(scene_, step::Border{shape, layer.borderWidth(), c});
    }
  }

  void keyboard() {
    // Runs after the window has been visited, when its clips are closed again, so the keys cover
    // whatever lies below them.
    if (!pw::Keyboard::isVisible()) return;
    const CGRect frame = pw::Keyboard::shownFrame();
    add(scene_, step::Fill{{frame}, Colour::of(rgb(209, 212, 217))});
    // A line is centred on its coordinates: 0.25 down with a width of 0.5 covers exactly the top
    // half point of the frame.
    add(scene_, step::Line{{frame.minX(), frame.minY() + 0.25},
                           {frame.maxX(), frame.minY() + 0.25},
                           0.5,
                           Colour::of(rgb(180, 182, 187))});
    // The letter keys, plainly: three rows and the space bar, under a strip
    // for the suggestions.
    static const char16_t* const rows[] = {u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM"};
    const CGFloat top = frame.minY() + 44;
    // Four rows share what is left after 44 points above and 34 below, at 54 each at the most. A
    // frame 260 high gives rows of 45.5; one 300 high would give 55.5 and is held to 54.
    const CGFloat rowHeight = std::min<CGFloat>(54, (frame.height() - 44 - 34) / 4);
    // Ten keys fill the widest row with 3 points free at each side: a width of 390 makes keys of
    // 38.4.
    const CGFloat keyWidth = (frame.width() - 6) / 10;
    const UIFont font = UIFont::systemFontOfSize(std::min<CGFloat>(22, rowHeight * 0.45));
    for (int r = 0; r < 3; ++r) {
      const NSString keys = rows[r];
      // Centres a shorter row under the first. With keys of 38.4, the nine of the second row leave
      // 38.4 free and so start 19.2 further in, half a key.
      const CGFloat start = frame.minX() + 3 + (frame.width() - 6 - keyWidth * keys.size()) / 2;
      for (std::size_t k = 0; k < keys.size(); ++k) {
        // Each cell is inset by 3 at the sides and 6 above and below, which leaves gaps of 6
        // between keys and 12 between rows.
        key({{start + keyWidth * k + 3, top + rowHeight * r + 6}, {keyWidth - 6, rowHeight - 12}}, NSString(1, keys[k]),
            font);
      }
    }
    // Two and a half keys free, five for the bar and two and a half free again make up the ten, so
    // the bar is centred.
    key({{frame.minX() + 3 + keyWidth * 2.5 + 3, top + rowHeight * 3 + 6}, {keyWidth * 5 - 6, rowHeight - 12}},
        u"space", UIFont::systemFontOfSize(font.pointSize() * 0.75));
  }

 private:
  void key(CGRect rect, const NSString& label, const UIFont& font) {
    add(scene_, step::Fill{{rect, 5}, Colour::of(UIColor::whiteColor())});
    step::Text t;
    t.text = NSAttributedString(label);
    t.font = font;
    t.colour = Colour::of(UIColor::blackColor());
    t.rect = rect;
    t.alignment = NSTextAlignment::center;
    add(scene_, std::move(t));
  }

  // A block of text in the view's rectangle.
  step::Text textStep(const NSAttributedString& text, const UIFont& font, const UIColor& colour, double alpha,
                      CGRect rect, NSTextAlignment alignment, NSInteger lines) {
    step::Text t;
    t.text = text;
    t.font = font;
    // The view's alpha goes in twice on purpose: multiplied into this default colour, and kept in
    // t.alpha for runs that bring a colour of their own.
    t.colour = Colour::of(colour, alpha);
    t.alpha = alpha;
    t.rect = rect;
    t.alignment = alignment;
    // A negative count becomes 0, which the painter takes as limited by height and not by a number
    // of lines.
    t.lines = std::max<NSInteger>(0, lines);
    return t;
  }

  void content(const UIView& view, CGRect rect, double alpha) {
    // Registered painters come before the built-in drawing, in the order of registration, and the
    // first that returns true ends the search. Steps a painter added before returning false stay
    // in the scene.
    if (!painters().empty()) {
      Canvas canvas(scene_, rect.origin, rect.size, alpha);
      for (const ViewPainter& p : painters())
        if (p && p(view, canvas)) return;
    }
    // The casts also match subclasses, and the first match wins. A view of none of these classes
    // adds nothing here and shows just its background, border and subviews.
    if (auto* b = dynamic_cast<const UIButton*>(&view)) return button(*b, rect, alpha);
    if (auto* l = dynamic_cast<const UILabel*>(&view)) return label(*l, rect, alpha);
    if (auto* f = dynamic_cast<const UITextField*>(&view)) return field(*f, rect, alpha);
    if (auto* t = dynamic_cast<const UITextView*>(&view)) return textView(*t, rect, alpha);
    if (auto* s = dynamic_cast<const UISlider*>(&view)) return slider(*s, rect, alpha);
    if (auto* i = dynamic_cast<const UIImageView*>(&view)) return imageView(*i, rect, alpha);
    if (auto* a = dynamic_cast<const UIActivityIndicatorView*>(&view)) return spinner(*a, rect, alpha);
    if (auto* c = dynamic_cast<const UITableViewCell*>(&view)) return tableCell(*c, rect, alpha);
    if (auto* c = dynamic_cast<const UICollectionViewCell*>(&view)) return collectionCell(*c, rect, alpha);
  }

  // What a view draws over its subviews (inside its clip): a table's
  // separators.
  void overContent(const UIView& view, CGPoint inner, double alpha) {
    auto* table = dynamic_cast<const UITableView*>(&view);
    if (!table || table->separatorStyle() == UITableViewCellSeparatorStyle::none) return;
    const Colour c = Colour::of(UIColor::separatorColor(), alpha);
    for (const Ref<UITableViewCell>& cell : table->visibleCells()) {
      // The cell's frame is only meaningful with `inner` when the table itself is its superview,
      // so any other cell is passed over.
      if (!cell || cell->isHidden() || cell->superview().get() != table) continue;
      const CGRect r = offsetRect(cell->frame(), inner);
      // Half the line's width above the bottom edge, so it stays inside the cell: one that ends at
      // 100 has its separator from 99.5 to 100.
      const CGFloat y = r.maxY() - 0.25;
      add(scene_, step::Line{{r.minX() + 16, y}, {r.maxX(), y}, 0.5, c});
    }
  }

  void label(const UILabel& l, CGRect rect, double alpha) {
    const auto& text = l.attributedText();
    if (!text || text->length() == 0) return;
    add(scene_, textStep(*text, l.font(), l.textColor(), alpha, rect, l.textAlignment(), l.numberOfLines()));
  }

  void button(const UIButton& b, CGRect rect, double alpha) {
    // The background image is stretched over the whole button, with no content mode applied.
    if (Ref<UIImage> bg = b.backgroundImageForState(b.state())) image(*bg, rect, alpha);
    const std::optional<NSString> title = b.currentTitle();
    Ref<UIImage> img = b.currentImage();
    CGSize imageSize{};
    if (img) {
      imageSize = img->size();
      // An image larger than the button is fitted into it.
      if (imageSize.width > rect.width() || imageSize.height > rect.height()) {
        // Only the size is taken from the result. A 60x30 image in a 44x44 button becomes 44x22.
        imageSize = contentRect(UIViewContentMode::scaleAspectFit, {{0, 0}, rect.size}, imageSize).size;
      }
    }
    const bool hasTitle = title && !title->empty();
    // The state's own title colour wins; without one, a disabled button is grey and any other
    // takes the tint.
    UIColor colour = tint();
    if (auto c = b.titleColorForState(b.state()))
      colour = *c;
    else if (!b.isEnabled())
      colour = UIColor::systemGrayColor().colorWithAlphaComponent(0.6);
    step::Text t;
    if (hasTitle) {
      t = textStep(NSAttributedString(*title), b.titleLabel()->font(), colour, alpha, rect, NSTextAlignment::center, 1);
    }
    // Image and title side by side, centred together: the title's width is
    // known only once it is laid out, so the painter places both.
    if (img && imageSize.width > 0 && imageSize.height > 0) {
      // Without a title there is no text width to wait for, so the image can be centred at once.
      if (!hasTitle) {
        image(
            *img,
            {{rect.minX() + (rect.width() - imageSize.width) / 2, rect.minY() + (rect.height() - imageSize.height) / 2},
             imageSize},
            alpha);
        return;
      }
      // The origin is left at zero because paintText overwrites it once it has measured the title.
      t.image = imageStep(*img, {{0, 0}, imageSize}, alpha);
    }
    if (hasTitle) add(scene_, std::move(t));
  }

  void field(const UITextField& f, CGRect rect, double alpha) {
    CGFloat inset = 0;
    switch (f.borderStyle()) {
      case UITextBorderStyle::none: break;
      case UITextBorderStyle::line:
        add(scene_, step::Border{{rect}, 1, Colour::of(UIColor::blackColor(), alpha)});
        inset = 4;
        break;
      case UITextBorderStyle::bezel:
        add(scene_, step::Border{{rect}, 1, Colour::of(UIColor::grayColor(), alpha)});
        inset = 7;
        break;
      case UITextBorderStyle::roundedRect:
        // The white fill stands in for a missing background only. visit has already painted a
        // background that is set, and this would cover it.
        if (!f.backgroundColor()) add(scene_, step::Fill{{rect, 5}, Colour::of(UIColor::whiteColor(), alpha)});
        add(scene_, step::Border{{rect, 5}, 0.5, Colour::of(rgb(204, 204, 204), alpha)});
        inset = 7;
        break;
    }
    // The inset comes off both sides, and the width stops at 0: a field 10 wide with an inset of 7
    // would otherwise get -4.
    const CGRect box{{rect.minX() + inset, rect.minY()},
                     {std::max<CGFloat>(0, rect.width() - 2 * inset), rect.height()}};
    const UIFont font = f.font() ? *f.font() : UIFont::systemFontOfSize(17);
    const bool editing = UIResponder::currentFirstResponder().get() == &f;
    const Colour caret = Colour::of(tint(), alpha);
    const NSString text = f.text().value_or(NSString());
    if (!text.empty()) {
      step::Text t = textStep(*f.attributedText(), font, f.textColor().value_or(UIColor::labelColor()), alpha, box,
                              f.textAlignment(), 1);
      if (editing) t.caret = caret;
      add(scene_, std::move(t));
      return;
    }
    // An attributed placeholder takes precedence, but an empty one falls through to the plain
    // string.
    if (f.attributedPlaceholder() && f.attributedPlaceholder()->length() > 0) {
      add(scene_, textStep(*f.attributedPlaceholder(), font, UIColor::placeholderTextColor(), alpha, box,
                           f.textAlignment(), 1));
    } else if (f.placeholder() && !f.placeholder()->empty()) {
      add(scene_, textStep(NSAttributedString(*f.placeholder()), font, UIColor::placeholderTextColor(), alpha, box,
                           f.textAlignment(), 1));
    }
    // An empty field has no text step to carry the caret, so it is a fill of its own beside any
    // placeholder. At 17 points it is 20.4 high and starts 6.8 down in a field 34 high.
    if (editing) {
      const CGFloat h = std::min<CGFloat>(box.height(), font.pointSize() * 1.2);
      CGFloat x = box.minX();
      if (f.textAlignment() == NSTextAlignment::center)
        x = box.minX() + box.width() / 2;
      else if (f.textAlignment() == NSTextAlignment::right)
        x = box.maxX() - 2;
      add(scene_, step::Fill{{{{x, box.minY() + (box.height() - h) / 2}, {2, h}}}, caret});
    }
  }

  void textView(const UITextView& v, CGRect rect, double alpha) {
    step::Document d;
    d.text = v.attributedText();
    d.font = v.font() ? *v.font() : UIFont::systemFontOfSize(12);
    d.colour = Colour::of(v.textColor().value_or(UIColor::labelColor()), alpha);
    d.alpha = alpha;
    const UIEdgeInsets inset = v.textContainerInset();
    constexpr CGFloat kPadding = 5;  // the text container's line fragment padding
    const CGPoint offset = v.contentOffset();
    // Scrolling moves the origin up: a view at y 100 with a top inset of 8 and an offset of 50
    // starts its text at 58.
    d.origin = {rect.minX() + inset.left + kPadding - offset.x, rect.minY() + inset.top - offset.y};
    // A view 320 wide without side insets wraps at 310. The floor of 1 keeps the width positive in
    // a very narrow view.
    d.width = std::max<CGFloat>(1, rect.width() - inset.left - inset.right - 2 * kPadding);
    if (UIResponder::currentFirstResponder().get() == &v && v.isSelectable()) d.selection = v.selectedRange();
    d.caret = Colour::of(tint(), alpha);
    d.selectionColour = Colour::of(tint(), alpha * 0.2);
    // Empty text is still added when there is a selection, since the caret has to show; otherwise
    // it would draw nothing.
    if (d.text.length() == 0 && !d.selection) return;
    add(scene_, std::move(d));
  }

  void slider(const UISlider& s, CGRect rect, double alpha) {
    // The track and thumb are asked for in the slider's own coordinates and moved into the
    // window's afterwards.
    const CGRect bounds{{0, 0}, rect.size};
    const CGRect track = s.trackRectForBounds(bounds);
    const CGRect thumb = s.thumbRectForBounds(bounds, track, s.value());
    if (!finiteRect(track) || !finiteRect(thumb)) return;
    const CGRect t = offsetRect(track, rect.origin);
    const CGRect th = offsetRect(thumb, rect.origin);
    // The filled and empty parts meet at the thumb's centre. Clamping to the track keeps both
    // widths from going negative when the thumb's centre lies beyond an end.
    const CGFloat split = std::clamp(th.minX() + th.width() / 2, t.minX(), t.maxX());
    const double a = s.isEnabled() ? alpha : alpha * 0.5;
    add(scene_, step::Fill{{{{split, t.minY()}, {t.maxX() - split, t.height()}}, t.height() / 2},
                           Colour::of(rgb(120, 120, 128, 0.2), a)});
    add(scene_,
        step::Fill{{{{t.minX(), t.minY()}, {split - t.minX(), t.height()}}, t.height() / 2}, Colour::of(tint(), a)});
    const Shape round{th, th.width() / 2};
    add(scene_, step::Shadow{round, Colour::of(UIColor::blackColor(), a * 0.15), {0, 3}, 4});
    add(scene_,
        step::Ellipse{th, Colour::of(UIColor::whiteColor(), a), Colour::of(UIColor::blackColor(), a * 0.04), 0.5});
  }

  void image(const UIImage& img, CGRect rect, double alpha) { add(scene_, imageStep(img, rect, alpha)); }

  // Only the file's path is recorded and no pixels are read, so two scenes compare images by path,
  // name, place and alpha, not by content.
  static step::Image imageStep(const UIImage& img, CGRect rect, double alpha) {
    step::Image i;
    i.file = img.filePath();
    i.name = img.name();
    i.rect = rect;
    i.alpha = alpha;
    i.placeholder = Colour::of(UIColor::systemGrayColor(), alpha);
    return i;
  }

  void imageView(const UIImageView& v, CGRect rect, double alpha) {
    const Ref<UIImage>& img = v.image();
    if (!img) return;
    const CGSize size = img->size();
    if (size.width <= 0 || size.height <= 0) return;
    image(*img, contentRect(v.contentMode(), rect, size), alpha);
  }

  void spinner(const UIActivityIndicatorView& a, CGRect rect, double alpha) {
    if (!a.isAnimating()) return;
    // No time enters the drawing: a running spinner has the same steps in every capture and does
    // not by itself make two scenes differ.
    spokes(scene_, {rect.minX() + rect.width() / 2, rect.minY() + rect.height() / 2}, 9, alpha);
  }

  void tableCell(const UITableViewCell& c, CGRect rect, double alpha) {
    if (const Ref<UIView>& bg = c.backgroundView(); bg && !bg->isHidden()) {
      // Only the background view's colour is used, spread over the cell's whole rectangle whatever
      // frame that view has.
      Colour colour = Colour::of(bg->backgroundColor(), alpha * bg->alpha());
      if (colour.visible()) add(scene_, step::Fill{{rect}, colour});
    }
    if (!c.isSelected() || c.selectionStyle() == UITableViewCellSelectionStyle::none) return;
    // The grey is a fallback. A selected background view replaces it even when its colour is
    // clear, and then no highlight is drawn.
    Colour colour = Colour::of(rgb(209, 209, 214), alpha);
    if (const Ref<UIView>& sel = c.selectedBackgroundView())
      colour = Colour::of(sel->backgroundColor(), alpha * sel->alpha());
    if (colour.visible()) add(scene_, step::Fill{{rect}, colour});
  }

  void collectionCell(const UICollectionViewCell& c, CGRect rect, double alpha) {
    if (!c.isSelected()) return;
    // Unlike a table cell, a selected collection cell without this view gets no highlight at all.
    if (const Ref<UIView>& sel = c.selectedBackgroundView()) {
      Colour colour = Colour::of(sel->backgroundColor(), alpha * sel->alpha());
      if (colour.visible()) add(scene_, step::Fill{{rect}, colour});
    }
  }

 public:
  // A spinner's eight spokes round a centre, fading behind the leading one.
  static void spokes(Scene& scene, CGPoint centre, CGFloat radius, double alpha) {
    // Spokes are 45 degrees apart and run from half the radius to the full one. Their strength
    // climbs from 0.25 for the first to 1 for the last, which reads as the leading one.
    for (int i = 0; i < 8; ++i) {
      const double angle = i * M_PI / 4;
      const CGFloat dx = std::cos(angle), dy = std::sin(angle);
      add(scene, step::Line{{centre.x + dx * radius / 2, centre.y + dy * radius / 2},
                            {centre.x + dx * radius, centre.y + dy * radius},
                            radius * 0.28,
                            Colour::of(UIColor::systemGrayColor(), alpha * (0.25 + 0.75 * i / 7.0))});
    }
  }

 private:
  Scene& scene_;
  // In window coordinates, each entry already intersected with the one below it, so testing
  // against the last is enough.
  std::vector<CGRect> clips_;
};

}  // namespace

Scene captureScreen() {
  Scene scene;
  scene.size = pw::currentDeviceProfile().screenSize;
  Builder builder(scene);
  // Without a key window the scene holds just its background and, when shown, the keyboard.
  if (Ref<UIWindow> window = UIWindow::keyWindow()) builder.visit(*window, {0, 0}, 1);
  builder.keyboard();
  return scene;
}

Scene captureView(const UIView& view) {
  Scene scene;
  scene.size = view.frame().size;
  Builder builder(scene);
  // The negated frame origin cancels the view's own, so its top left lands at (0, 0). The walk
  // starts at alpha 1, so superviews' alpha plays no part.
  builder.visit(view, {-view.frame().origin.x, -view.frame().origin.y}, 1);
  return scene;
}

// ---- painters of other frameworks ------------------------------------------------------

void addViewPainter(ViewPainter painter) { painters().push_back(std::move(painter)); }

Canvas::Canvas(Scene& scene, CGPoint origin, CGSize size, double alpha)
    : scene_(scene), origin_(origin), size_(size), alpha_(alpha) {}

CGRect Canvas::place(CGRect rect) const { return offsetRect(rect, origin_); }

void Canvas::fill(CGRect rect, const UIColor& colour, CGFloat radius) {
  Colour c = Colour::of(colour, alpha_);
  // A colour that would not show adds no step, so drawing with it leaves the scene equal to one
  // without it.
  if (c.visible()) add(scene_, step::Fill{{place(rect), radius}, c});
}

void Canvas::gradient(CGRect rect, const std::vector<UIColor>& colours, CGFloat radius) {
  step::Gradient g{{place(rect), radius}, {}};
  for (const UIColor& c : colours) g.colours.push_back(Colour::of(c, alpha_));
  add(scene_, std::move(g));
}

void Canvas::ellipse(CGRect rect, const UIColor& fill) {
  add(scene_, step::Ellipse{place(rect), Colour::of(fill, alpha_), {}, 0});
}

void Canvas::line(CGPoint from, CGPoint to, CGFloat width, const UIColor& colour) {
  add(scene_, step::Line{{from.x + origin_.x, from.y + origin_.y},
                         {to.x + origin_.x, to.y + origin_.y},
                         width,
                         Colour::of(colour, alpha_)});
}

void Canvas::text(const NSString& text, const UIFont& font, const UIColor& colour, CGRect rect,
                  NSTextAlignment alignment) {
  // The steps made below keep the default of one line, centred vertically in the rectangle.
  if (text.empty()) return;
  step::Text t;
  t.text = NSAttributedString(text);
  t.font = font;
  t.colour = Colour::of(colour, alpha_);
  t.alpha = alpha_;
  t.rect = place(rect);
  t.alignment = alignment;
  add(scene_, std::move(t));
}

void Canvas::spinner(CGPoint centre, CGFloat radius) {
  Builder::spokes(scene_, {centre.x + origin_.x, centre.y + origin_.y}, radius, alpha_);
}

}  // namespace pw::render
