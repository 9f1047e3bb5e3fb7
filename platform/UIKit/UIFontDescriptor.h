#pragma once
// A font descriptor: a face of the font catalogue at a point size. Its use
// here is to ask for another face of the same family by symbolic traits.

#include <cstdint>
#include <optional>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSString.h"

using UIFontDescriptorSymbolicTraits = std::uint32_t;
// Only these two traits are modelled; other bits are ignored.
inline constexpr UIFontDescriptorSymbolicTraits UIFontDescriptorTraitItalic = 1u << 0;
inline constexpr UIFontDescriptorSymbolicTraits UIFontDescriptorTraitBold = 1u << 1;

namespace pw {
struct FontFace;  // one face of the catalogue; lives for the whole process
}

class UIFontDescriptor {
 public:
  const NSString& fontName() const;
  const NSString& familyName() const;
  CGFloat pointSize() const { return size_; }
  UIFontDescriptorSymbolicTraits symbolicTraits() const;

  // The face of the same family whose traits are exactly `traits` (they
  // replace the current ones: pass symbolicTraits() | bold to add bold).
  // The same face when it already has them; nullopt when the family has no
  // face with them.
  std::optional<UIFontDescriptor> fontDescriptorWithSymbolicTraits(UIFontDescriptorSymbolicTraits traits) const;

  friend bool operator==(const UIFontDescriptor&, const UIFontDescriptor&) = default;

  // For UIFont.
  UIFontDescriptor(const pw::FontFace* face, CGFloat size) : face_(face), size_(size) {}
  const pw::FontFace* face() const { return face_; }

 private:
  const pw::FontFace* face_;
  CGFloat size_;
};
