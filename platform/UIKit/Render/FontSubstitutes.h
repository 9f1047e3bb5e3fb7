#pragma once
// The installed fonts that stand in for the device's font families.
//
// The font catalogue names the device's families; this machine has free
// fonts instead. Each catalogue family has a substitute: the fontconfig
// family of an installed font that covers it or comes closest (the table is
// in FontSubstitutes.cpp and docs/rendering.md), followed by a generic
// family (sans-serif, serif, monospace) for a machine that lacks it. The
// system font's hidden family stands for Inter.
//
// A face's weight, slant and width come from its catalogue entry: the bold
// and italic traits, and the words of its font name after the last '-'
// ("AvenirNext-DemiBold" is semi-bold, "AmericanTypewriter-CondensedLight"
// light and condensed).

#include <pango/pango.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/UIKit/UIFont.h"

namespace pw::render {

struct FontSubstitute {
  std::string_view family;     // as the catalogue names it ("Helvetica Neue")
  std::string_view installed;  // the fontconfig family drawn in its place ("Nimbus Sans")
  std::string_view generic;    // "sans-serif", "serif" or "monospace"
  bool heavy = false;          // the family's regular face is a heavy one (Impact)
};

// Every catalogue family with its substitute, in the catalogue's order, then
// the system font's hidden family.
const std::vector<FontSubstitute>& fontSubstitutes();
// The substitute of a family; the system font's for a family not in the table.
const FontSubstitute& substituteForFamily(std::string_view family);

// The font description pango lays the font out with: the substitute's family
// list, weight, style, stretch and the point size as an absolute size (one
// point is one unit of the drawing). The caller frees it.
PangoFontDescription* fontDescription(const UIFont& font);

// What fontconfig picks for the font: the file and its family name (empty
// when nothing matches). Only fonts pango can draw (TrueType and OpenType)
// are considered.
struct InstalledFont {
  std::string file;
  std::string family;
};
InstalledFont installedFont(const UIFont& font);

}  // namespace pw::render
