#pragma once
// Images by asset name from the asset catalogue: the folder `Assets/` of the
// resource directory, one folder `<name>.imageset/` per image holding a small
// metadata file `image.txt` ("width 24", "height 24", optionally
// "file icon.png" — the app needs no pixels; the screen's drawing shows a
// PNG named there, and a placeholder without one). The resource
// directory is $PENWICK_RESOURCES when set, otherwise the build's
// PENWICK_RESOURCE_DIR; pw::setAssetCatalogueDirectory points elsewhere (tests).

#include <string>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSObject.h"

class UIImage : public NSObject {
 public:
  UIImage() = default;
  UIImage(NSString name, CGSize size) : name_(std::move(name)), size_(size) {}

  // The asset with this exact name, or null when there is none. The same
  // name gives the same object while the catalogue is unchanged.
  static Ref<UIImage> imageNamed(const NSString& name);
  // An image decoded from PNG or JPEG bytes (its size in pixels at scale 1),
  // or null when the bytes are no such image. Images over 16384 pixels on a
  // side, or over 64 million pixels, are refused before anything is decoded.
  static Ref<UIImage> imageWithData(const NSData& data);

  // The asset name (empty for an image made in code).
  const NSString& name() const { return name_; }
  CGSize size() const { return size_; }
  CGFloat scale() const { return 1; }
  // The image file inside the image set, if the metadata names one.
  const std::string& filePath() const { return filePath_; }

 private:
  NSString name_;
  CGSize size_{};
  std::string filePath_;
};

namespace pw {
// Reads assets from this folder from now on (empty: back to the default) and
// forgets cached images.
void setAssetCatalogueDirectory(const std::string& directory);
std::string assetCatalogueDirectory();
}  // namespace pw
