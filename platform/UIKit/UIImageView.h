#pragma once
// An image view: shows an image (or none) with the view's content mode.

#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UIView.h"

class UIImageView : public UIView {
 public:
  UIImageView() { setUserInteractionEnabled(false); }
  explicit UIImageView(Ref<UIImage> image) : UIImageView() { image_ = std::move(image); }

  const Ref<UIImage>& image() const { return image_; }
  void setImage(Ref<UIImage> image) { image_ = std::move(image); }
  const Ref<UIImage>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(Ref<UIImage> image) { highlightedImage_ = std::move(image); }

 private:
  Ref<UIImage> image_;
  Ref<UIImage> highlightedImage_;
};
