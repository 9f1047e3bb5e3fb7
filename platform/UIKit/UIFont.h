#pragma once
// A font as an immutable value: a face of the font catalogue at a point size.
//
// The catalogue is a resource, `fonts/catalogue.txt` in the resource
// directory: the families in the order familyNames() gives them, each with
// its font names in order and which of them are the bold, italic and
// bold-italic faces. The resource directory is $PENWICK_RESOURCES when that is
// set, otherwise the build's PENWICK_RESOURCE_DIR; pw::setFontCataloguePath
// points at another file (tests). A missing or unreadable catalogue leaves
// only the system font.
//
// The system font is a hidden family (".AppleSystemUIFont", not among
// familyNames()) with the faces ".SFUI-Regular", ".SFUI-RegularItalic",
// ".SFUI-Semibold" (its bold) and ".SFUI-SemiboldItalic".

#include <optional>
#include <string>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIFontDescriptor.h"

class UIFont {
 public:
  // The font with exactly this font name or family name (a family gives its
  // first face), case and blanks included: "Helvetica Neue " is no font.
  // nullopt for an unknown name.
  static std::optional<UIFont> fontWithName(const NSString& name, CGFloat size);
  // size 0 keeps the descriptor's size.
  static UIFont fontWithDescriptor(const UIFontDescriptor& descriptor, CGFloat size);

  static UIFont systemFontOfSize(CGFloat size);
  static UIFont boldSystemFontOfSize(CGFloat size);
  static UIFont italicSystemFontOfSize(CGFloat size);

  // Family names in the catalogue's order (alphabetical, case-insensitive).
  static std::vector<NSString> familyNames();
  // The family's font names in the catalogue's order; empty for an unknown
  // family.
  static std::vector<NSString> fontNamesForFamilyName(const NSString& family);

  const NSString& fontName() const;
  const NSString& familyName() const;
  CGFloat pointSize() const { return size_; }
  UIFontDescriptor fontDescriptor() const { return UIFontDescriptor(face_, size_); }
  UIFontDescriptorSymbolicTraits symbolicTraits() const;
  bool isSystemFont() const;
  UIFont fontWithSize(CGFloat size) const { return UIFont(face_, size); }

  // `<UICTFont: 0x…> font-family: ".SFUI-Regular"; font-weight: normal;
  // font-style: normal; font-size: 17.00pt` (the family name in quotes for a
  // catalogue font, the font name for the system font).
  std::string description() const;

  // Same face and same point size.
  friend bool operator==(const UIFont&, const UIFont&) = default;

 private:
  UIFont(const pw::FontFace* face, CGFloat size) : face_(face), size_(size) {}
  const pw::FontFace* face_;
  CGFloat size_;
};

namespace pw {
// Reads the catalogue from this file from now on (fonts made before keep
// working). An empty path goes back to the default location.
void setFontCataloguePath(const std::string& path);
}  // namespace pw
