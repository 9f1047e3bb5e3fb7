/*
 * Turns a device font into a request for an installed one. fontDescription and installedFont share
 * the first two steps: substituteFor picks a row of the static table, and faceStyle reads weight,
 * slant and width from the font's name and traits. fontDescription then packs the result into a
 * pango description, while installedFont puts it to fontconfig and copies out the file and family
 * found. The table is the only shared state; it is built on first use and does not change
 * afterwards.
 */
#include "platform/UIKit/Render/FontSubstitutes.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace pw::render {

namespace {

constexpr std::string_view kSans = "sans-serif";
constexpr std::string_view kSerif = "serif";
constexpr std::string_view kMono = "monospace";
constexpr std::string_view kSystemFamily = ".AppleSystemUIFont";

}  // namespace

// The system family's row must stay last: substituteForFamily and substituteFor both take back()
// as the system font, so a row added after it would become the fallback for unlisted families. The
// table is static and its views point at string literals, so references to rows stay valid until
// the program ends.
const std::vector<FontSubstitute>& fontSubstitutes() {
  // Keep in step with the table in docs/rendering.md.
  static const std::vector<FontSubstitute> table = {
      {"Academy Engraved LET", "Nimbus Roman", kSerif},
      {"Al Nile", "Noto Naskh Arabic", kSans},
      {"American Typewriter", "Nimbus Mono PS", kMono},
      {"Apple Color Emoji", "Noto Color Emoji", kSans},
      {"Apple SD Gothic Neo", "Noto Sans CJK KR", kSans},
      {"Apple Symbols", "Noto Sans Symbols", kSans},
      {"Arial", "Liberation Sans", kSans},
      {"Arial Hebrew", "Noto Sans Hebrew", kSans},
      {"Arial Rounded MT Bold", "Quicksand", kSans},
      {"Avenir", "Lato", kSans},
      {"Avenir Next", "Lato", kSans},
      {"Avenir Next Condensed", "Nimbus Sans Narrow", kSans},
      {"Baskerville", "Linux Libertine O", kSerif},
      {"Bodoni 72", "C059", kSerif},
      {"Bodoni 72 Oldstyle", "C059", kSerif},
      {"Bodoni 72 Smallcaps", "C059", kSerif},
      {"Bodoni Ornaments", "D050000L", kSans},
      {"Bradley Hand", "Comic Neue", kSans},
      {"Chalkboard SE", "Comic Neue", kSans},
      {"Chalkduster", "Comic Neue", kSans},
      {"Charter", "Charis SIL", kSerif},
      {"Cochin", "EB Garamond", kSerif},
      {"Copperplate", "URW Gothic", kSans},
      {"Courier", "Nimbus Mono PS", kMono},
      {"Courier New", "Liberation Mono", kMono},
      {"Damascus", "Noto Sans Arabic", kSans},
      {"Devanagari Sangam MN", "Noto Sans Devanagari", kSans},
      {"Didot", "C059", kSerif},
      {"DIN Alternate", "OSP-DIN", kSans},
      {"DIN Condensed", "OSP-DIN", kSans},
      {"Euphemia UCAS", "Noto Sans Canadian Aboriginal", kSans},
      {"Farah", "Noto Sans Arabic", kSans},
      {"Futura", "URW Gothic", kSans},
      {"Galvji", "Noto Sans", kSans},
      {"Geeza Pro", "Noto Sans Arabic", kSans},
      {"Georgia", "Noto Serif", kSerif},
      {"Gill Sans", "Gillius ADF", kSans},
      {"Grantha Sangam MN", "Noto Sans Grantha", kSans},
      {"Helvetica", "Nimbus Sans", kSans},
      {"Helvetica Neue", "Nimbus Sans", kSans},
      {"Hiragino Maru Gothic ProN", "Noto Sans CJK JP", kSans},
      {"Hiragino Mincho ProN", "Noto Serif CJK JP", kSerif},
      {"Hiragino Sans", "Noto Sans CJK JP", kSans},
      {"Hoefler Text", "EB Garamond", kSerif},
      {"Impact", "Nimbus Sans Narrow", kSans, true},
      {"Kailasa", "Noto Serif Tibetan", kSerif},
      {"Kefa", "Noto Sans Ethiopic", kSans},
      {"Khmer Sangam MN", "Noto Sans Khmer", kSans},
      {"Kohinoor Bangla", "Noto Sans Bengali", kSans},
      {"Kohinoor Devanagari", "Noto Sans Devanagari", kSans},
      {"Kohinoor Gujarati", "Noto Sans Gujarati", kSans},
      {"Kohinoor Telugu", "Noto Sans Telugu", kSans},
      {"Lao Sangam MN", "Noto Sans Lao", kSans},
      {"Malayalam Sangam MN", "Noto Sans Malayalam", kSans},
      {"Marker Felt", "Comic Neue", kSans},
      {"Menlo", "DejaVu Sans Mono", kMono},
      {"Mishafi", "Noto Naskh Arabic", kSans},
      {"Mukta Mahee", "Noto Sans Gurmukhi", kSans},
      {"Myanmar Sangam MN", "Noto Sans Myanmar", kSans},
      {"Noteworthy", "Comic Neue", kSans},
      {"Noto Nastaliq Urdu", "Noto Nastaliq Urdu", kSans},
      {"Noto Sans Kannada", "Noto Sans Kannada", kSans},
      {"Noto Sans Myanmar", "Noto Sans Myanmar", kSans},
      {"Noto Sans Oriya", "Noto Sans Oriya", kSans},
      {"Noto Sans Syriac", "Noto Sans Syriac", kSans},
      {"Optima", "Linux Biolinum O", kSans},
      {"Palatino", "P052", kSerif},
      {"Papyrus", "EB Garamond", kSerif},
      {"Party LET", "Z003", kSerif},
      {"PingFang HK", "Noto Sans CJK HK", kSans},
      {"PingFang MO", "Noto Sans CJK HK", kSans},
      {"PingFang SC", "Noto Sans CJK SC", kSans},
      {"PingFang TC", "Noto Sans CJK TC", kSans},
      {"Rockwell", "Roboto Slab", kSerif},
      {"Savoye LET", "Z003", kSerif},
      {"Sinhala Sangam MN", "Noto Sans Sinhala", kSans},
      {"Snell Roundhand", "Z003", kSerif},
      {"STIX Two Math", "STIX Math", kSerif},
      {"STIX Two Text", "STIX", kSerif},
      {"Symbol", "Standard Symbols PS", kSerif},
      {"Tamil Sangam MN", "Noto Sans Tamil", kSans},
      {"Thonburi", "Noto Sans Thai", kSans},
      {"Times New Roman", "Liberation Serif", kSerif},
      {"Trebuchet MS", "Noto Sans", kSans},
      {"Verdana", "DejaVu Sans", kSans},
      {"Zapf Dingbats", "D050000L", kSans},
      {"Zapfino", "Z003", kSerif},
      {kSystemFamily, "Inter", kSans},
  };
  return table;
}

const FontSubstitute& substituteForFamily(std::string_view family) {
  const auto& table = fontSubstitutes();
  // The match is exact and case-sensitive: "helvetica" misses the "Helvetica" row and gets the
  // system font's.
  for (const FontSubstitute& s : table)
    if (s.family == family) return s;
  return table.back();  // the system font's
}

namespace {

bool containsWord(const std::string& lower, std::string_view word) { return lower.find(word) != std::string::npos; }

// The defaults stand for an upright face of normal weight and width; faceStyle changes only what a
// word, a trait or a heavy family calls for.
struct FaceStyle {
  PangoWeight weight = PANGO_WEIGHT_NORMAL;
  PangoStyle style = PANGO_STYLE_NORMAL;
  PangoStretch stretch = PANGO_STRETCH_NORMAL;
};

// The weight, slant and width a face's name and traits ask for.
FaceStyle faceStyle(const UIFont& font, bool heavyFamily) {
  FaceStyle f;
  const std::string name = pw::toUTF8(font.fontName());
  // Splitting at the last dash keeps the family name out of the search.
  // "AvenirNextCondensed-DemiBoldItalic" leaves "demibolditalic", which is semi-bold and italic
  // but not condensed; the narrow look comes from that family's own row.
  const std::size_t dash = name.rfind('-');
  std::string suffix;
  if (dash != std::string::npos) {
    suffix = name.substr(dash + 1);
  } else if (font.isSystemFont()) {
    // A system font's name without a dash is searched whole. For other fonts the suffix stays
    // empty, so a word inside a family name is not taken for a weight.
    suffix = name;
  }
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Tells a weight stated by the name from the default one; the heavy-family step below may only
  // replace the default.
  bool weighted = true;
  // Longer words are tested before the shorter ones they contain: "ultralight" before "light",
  // "semibold" and "extrabold" before "bold". With "bold" first, "demibold" would give 700 in
  // place of 600.
  if (containsWord(suffix, "ultralight") || containsWord(suffix, "extralight"))
    f.weight = PANGO_WEIGHT_ULTRALIGHT;
  else if (containsWord(suffix, "thin"))
    f.weight = PANGO_WEIGHT_THIN;
  else if (containsWord(suffix, "light"))
    f.weight = PANGO_WEIGHT_LIGHT;
  else if (containsWord(suffix, "medium"))
    f.weight = PANGO_WEIGHT_MEDIUM;
  else if (containsWord(suffix, "semibold") || containsWord(suffix, "demibold"))
    f.weight = PANGO_WEIGHT_SEMIBOLD;
  else if (containsWord(suffix, "extrabold") || containsWord(suffix, "ultrabold"))
    f.weight = PANGO_WEIGHT_ULTRABOLD;
  else if (containsWord(suffix, "bold"))
    f.weight = PANGO_WEIGHT_BOLD;
  else if (containsWord(suffix, "heavy"))
    f.weight = PANGO_WEIGHT_ULTRABOLD;
  else if (containsWord(suffix, "black"))
    f.weight = PANGO_WEIGHT_HEAVY;
  else
    weighted = false;
  const auto traits = font.symbolicTraits();
  // The bold trait only raises a weight: "medium" (500) becomes 700, while "semibold" (600) and
  // "black" (900) keep what the name says.
  if ((traits & UIFontDescriptorTraitBold) && (!weighted || f.weight < PANGO_WEIGHT_SEMIBOLD)) {
    f.weight = PANGO_WEIGHT_BOLD;
  }
  // Impact has no dash and no weight word in its name, so without the bold trait it gets 900 here,
  // not the default 400.
  if (!weighted && !(traits & UIFontDescriptorTraitBold) && heavyFamily) f.weight = PANGO_WEIGHT_HEAVY;
  if ((traits & UIFontDescriptorTraitItalic) || containsWord(suffix, "italic") || containsWord(suffix, "oblique")) {
    f.style = PANGO_STYLE_ITALIC;
  }
  if (containsWord(suffix, "condensed")) f.stretch = PANGO_STRETCH_CONDENSED;
  return f;
}

const FontSubstitute& substituteFor(const UIFont& font) {
  // The system font is recognised by its flag, whatever family name it reports.
  if (font.isSystemFont()) return fontSubstitutes().back();
  // The UTF-8 string is a temporary, but the reference returned points into the static table and
  // outlives it.
  return substituteForFamily(pw::toUTF8(font.familyName()));
}

}  // namespace

PangoFontDescription* fontDescription(const UIFont& font) {
  const FontSubstitute& s = substituteFor(font);
  const FaceStyle f = faceStyle(font, s.heavy);
  PangoFontDescription* d = pango_font_description_new();
  // Pango reads the comma-separated list in order, as in "Nimbus Sans,sans-serif", so the generic
  // family serves where the first is not installed.
  const std::string families = std::string(s.installed) + "," + std::string(s.generic);
  // Pango copies the family string here, so the local one may go out of scope while the
  // description lives on.
  pango_font_description_set_family(d, families.c_str());
  pango_font_description_set_weight(d, f.weight);
  pango_font_description_set_style(d, f.style);
  pango_font_description_set_stretch(d, f.stretch);
  // Absolute sizes are in units of 1/PANGO_SCALE (1024), so 17 points become 17408. The upper
  // bound keeps the scaled value well inside an int, and a zero or negative size becomes one unit
  // of the drawing.
  const double size = std::clamp(font.pointSize(), 0.0, 4096.0);
  pango_font_description_set_absolute_size(d, size > 0 ? size * PANGO_SCALE : PANGO_SCALE);
  return d;
}

InstalledFont installedFont(const UIFont& font) {
  const FontSubstitute& s = substituteFor(font);
  const FaceStyle f = faceStyle(font, s.heavy);
  InstalledFont out;
  // If fontconfig cannot load its configuration, both strings come back empty.
  if (!FcInit()) return out;
  FcPattern* pattern = FcPatternCreate();
  const std::string family(s.installed);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Pango's weights follow the OpenType scale and fontconfig has its own: 400 becomes 80 and 700
  // becomes 200. Passing the number unconverted would ask for a far heavier face.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(f.weight)));
  FcPatternAddInteger(pattern, FC_SLANT, f.style == PANGO_STYLE_ITALIC ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, f.stretch == PANGO_STRETCH_CONDENSED ? FC_WIDTH_CONDENSED : FC_WIDTH_NORMAL);
  // Fontconfig expects the configuration's rules and then its defaults to be applied before a
  // pattern is matched; without them the order of the results may be wrong.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // A sorted list is asked for, not just the best match, because the best may be in a format that
  // is skipped below. Trimming is off, so fonts that add no new characters stay in the list.
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* format = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
      const std::string fmt = reinterpret_cast<const char*>(format);
      // OpenType fonts with PostScript outlines report "CFF". The first font in either format
      // wins, and its family may differ from the substitute's when that one is not installed.
      if (fmt != "TrueType" && fmt != "CFF") continue;
      FcChar8* file = nullptr;
      FcChar8* fam = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
        // The strings fontconfig returns belong to the set, so they are copied before it is
        // destroyed.
        out.file = reinterpret_cast<const char*>(file);
      }
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch) {
        out.family = reinterpret_cast<const char*>(fam);
      }
      break;
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  return out;
}

}  // namespace pw::render
