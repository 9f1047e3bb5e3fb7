#pragma once
// Attributed text as pango sees it: the UTF-8 bytes with the byte offset of
// every UTF-16 index, and the runs' attributes as a pango attribute list.
// Shared by printing and by the screen's drawing, which choose their own
// fonts.

#include <pango/pango.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Foundation/NSAttributedString.h"

namespace pw::render {

struct Utf8Text {
  std::string bytes;
  std::vector<guint> offsets;  // the byte offset of each UTF-16 index, one entry past the end
};
Utf8Text toUtf8WithOffsets(const NSString& text);

// A colour channel (0...1, clamped) in pango's 16 bits.
guint16 colourChannel(double v);

// Pango's underline for an underline style (single unless double or none).
PangoUnderline pangoUnderline(NSInteger style);

// Gives the attribute the range [start, end) and adds it to the list.
void insertAttribute(PangoAttrList* list, PangoAttribute* attribute, guint start, guint end);

// Adds the font attributes of a run.
using FontAttributes = std::function<void(PangoAttrList*, const UIFont&, guint start, guint end)>;

struct RunAttributes {
  FontAttributes font;
  double alpha = 1;  // multiplies the alpha of every colour
  // Given: link runs take this colour (their own colour attribute aside).
  std::optional<UIColor> linkColour;
  // Given: runs without a font go through `font` with this one.
  std::optional<UIFont> defaultFont;
};

// The attribute list of the runs within `range` of the text, with byte
// offsets counted from the start of the range. Fonts through attributes.font;
// foreground and background colours (with their alpha), underline and
// strike-through as they are. Paragraph styles are the caller's.
PangoAttrList* attributesFor(const NSAttributedString& text, const Utf8Text& utf8, NSRange range,
                             const RunAttributes& attributes);

}  // namespace pw::render
