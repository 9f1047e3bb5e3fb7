#include "platform/UIKit/UIImage.h"
#include "platform/Foundation/NSBundle.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/UIKit/UIImageView.h"

namespace pw::linkage {
extern const bool UIImageLinked;
const bool UIImageLinked = true;
}  // namespace pw::linkage

namespace {

struct Catalogue {
  std::string directory;  // empty: the default
  std::map<NSString, Ref<UIImage>> cache;
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

// Asset names are plain names: nothing that could leave the catalogue folder.
bool safeName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char ch : name)
    if (ch == '/' || ch == '\\' || ch == '\0') return false;
  return true;
}

}  // namespace

namespace pw {

void setAssetCatalogueDirectory(const std::string& directory) {
  catalogue().directory = directory;
  catalogue().cache.clear();
}

std::string assetCatalogueDirectory() {
  if (!catalogue().directory.empty()) return catalogue().directory;
  return NSBundle::mainBundle().resourcePath() + "/Assets";
}

}  // namespace pw

Ref<UIImage> UIImage::imageNamed(const NSString& name) {
  auto& c = catalogue();
  if (auto it = c.cache.find(name); it != c.cache.end()) return it->second;
  std::string utf8 = pw::toUTF8(name);
  if (!safeName(utf8)) return nullptr;
  std::string dir = pw::assetCatalogueDirectory() + "/" + utf8 + ".imageset";
  std::ifstream in(dir + "/image.txt");
  if (!in) return nullptr;
  auto image = std::make_shared<UIImage>(name, CGSize{});
  std::string line;
  for (int n = 0; n < 64 && std::getline(in, line); ++n) {
    std::istringstream words(line);
    std::string key, value;
    if (!(words >> key)) continue;
    std::getline(words >> std::ws, value);
    if (key == "width") image->size_.width = std::strtod(value.c_str(), nullptr);
    else if (key == "height") image->size_.height = std::strtod(value.c_str(), nullptr);
    else if (key == "file" && safeName(value)) image->filePath_ = dir + "/" + value;
  }
  c.cache[name] = image;
  return image;
}

PW_REGISTER_CLASS(UIImage, NSObject, c) {}

PW_REGISTER_CLASS(UIImageView, UIView, c) {
  c.keyPath<Ref<UIImage>>("image", &UIImageView::setImage, &UIImageView::image);
  c.keyPath<Ref<UIImage>>("highlightedImage", &UIImageView::setHighlightedImage, &UIImageView::highlightedImage);
}
