#pragma once
// A button: title, title colour and image per control state, with a title
// label and an image view. Looking up a state without its own value falls
// back to the normal state's.

#include <map>
#include <optional>

#include "platform/UIKit/UIControl.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"

enum class UIButtonType : NSInteger { custom = 0, system = 1 };

class UIButton : public UIControl {
 public:
  UIButton();
  explicit UIButton(CGRect frame);
  static Ref<UIButton> buttonWithType(UIButtonType type);
  UIButtonType buttonType() const { return type_; }

  void setTitle(std::optional<NSString> title, UIControlState state);
  std::optional<NSString> titleForState(UIControlState state) const;
  std::optional<NSString> currentTitle() const { return titleForState(state()); }
  void setTitleColor(std::optional<UIColor> color, UIControlState state);
  std::optional<UIColor> titleColorForState(UIControlState state) const;
  void setImage(Ref<UIImage> image, UIControlState state);
  Ref<UIImage> imageForState(UIControlState state) const;
  Ref<UIImage> currentImage() const { return imageForState(state()); }
  void setBackgroundImage(Ref<UIImage> image, UIControlState state);
  Ref<UIImage> backgroundImageForState(UIControlState state) const;

  // The label shows the current title; the image view the current image.
  const Ref<UILabel>& titleLabel() const { return titleLabel_; }
  const Ref<UIImageView>& imageView() const { return imageView_; }
  // The image view's content mode, for storyboards (key path
  // "imageContentMode"); scale-to-fill, and setting it does nothing, when the
  // button has no image view.
  UIViewContentMode imageContentMode() const;
  void setImageContentMode(UIViewContentMode mode);

  void setEnabled(bool enabled) override;
  void setSelected(bool selected) override;
  void setHighlighted(bool highlighted) override;

 private:
  void refresh();
  UIButtonType type_ = UIButtonType::custom;
  std::map<UIControlState, NSString> titles_;
  std::map<UIControlState, UIColor> titleColors_;
  std::map<UIControlState, Ref<UIImage>> images_;
  std::map<UIControlState, Ref<UIImage>> backgroundImages_;
  Ref<UILabel> titleLabel_;
  Ref<UIImageView> imageView_;
};
