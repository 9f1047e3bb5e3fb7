/*
 * Resolves font names to faces and answers questions about a font through its face. Faces come
 * from two catalogues: one parsed from a text file at first use, and a built-in one for the system
 * font. A font or descriptor holds just a raw face pointer and a size, so catalogues are kept for
 * the life of the process, even after the path changes. The mutex in the store guards the path,
 * the list of loaded catalogues and the current one; a loaded catalogue is only read, so lookups
 * in it need no lock.
 */
#include "platform/UIKit/UIFont.h"
#include "platform/Foundation/NSBundle.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace pw {

struct FontFamily;

struct FontFace {
  NSString name;
  UIFontDescriptorSymbolicTraits traits = 0;
  // Set by addFace; familyName() and the descriptor's trait search follow it without a null check.
  const FontFamily* family = nullptr;
  bool system = false;
};

struct FontFamily {
  NSString name;
  // The first face is the one a lookup by family name returns, so order matters.
  std::vector<const FontFace*> faces;  // in the catalogue's order
};

}  // namespace pw

namespace {

// Requested traits are cut down to these bits before matching, as no face carries others and an
// exact comparison would fail.
constexpr UIFontDescriptorSymbolicTraits kModelledTraits = UIFontDescriptorTraitBold | UIFontDescriptorTraitItalic;

// A set of families with their faces. Faces and families never move once
// made (deques), so fonts can point at them.
struct Catalogue {
  std::deque<pw::FontFace> faces;
  std::deque<pw::FontFamily> families;
  std::unordered_map<NSString, const pw::FontFace*> faceByName;
  std::unordered_map<NSString, const pw::FontFamily*> familyByName;

  // Does not check for a repeated name: families would gain a second entry while the map kept the
  // first. Callers check beforehand, as parseCatalogue does.
  pw::FontFamily& addFamily(const NSString& name) {
    families.push_back({name, {}});
    familyByName.emplace(name, &families.back());
    return families.back();
  }
  void addFace(pw::FontFamily& family, const NSString& name, UIFontDescriptorSymbolicTraits traits, bool system) {
    // Names are unique across the whole catalogue, so a face already listed under another family
    // is not added here, and a family can end up with no faces.
    if (faceByName.count(name)) return;  // the first entry of a name wins
    faces.push_back({name, traits, &family, system});
    family.faces.push_back(&faces.back());
    faceByName.emplace(name, &faces.back());
  }
  // A face name wins over a family name that is spelled the same. A family without faces counts as
  // not found.
  const pw::FontFace* find(const NSString& name) const {
    if (auto it = faceByName.find(name); it != faceByName.end()) return it->second;
    if (auto it = familyByName.find(name); it != familyByName.end() && !it->second->faces.empty()) {
      return it->second->faces.front();
    }
    return nullptr;
  }
};

const Catalogue& systemCatalogue() {
  static const Catalogue* cat = [] {
    auto* c = new Catalogue;
    pw::FontFamily& fam = c->addFamily(u".AppleSystemUIFont");
    c->addFace(fam, u".SFUI-Regular", 0, true);
    c->addFace(fam, u".SFUI-RegularItalic", UIFontDescriptorTraitItalic, true);
    c->addFace(fam, u".SFUI-Semibold", UIFontDescriptorTraitBold, true);
    c->addFace(fam, u".SFUI-SemiboldItalic", UIFontDescriptorTraitBold | UIFontDescriptorTraitItalic, true);
    return c;
  }();
  return *cat;
}

// Needs an exact trait match. The built-in family covers all four bold and italic combinations, so
// the callers below, which pass 0, bold or italic, do not get null.
const pw::FontFace* systemFace(UIFontDescriptorSymbolicTraits traits) {
  for (const pw::FontFace* f : systemCatalogue().families.front().faces) {
    if (f->traits == traits) return f;
  }
  return nullptr;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// An unindented line names a family, blanks inside it included. An indented line adds a font to
// it: the first word is the font name, the rest are traits, so "  Foo-Bold bold" adds Foo-Bold
// with the bold trait. Font names therefore cannot contain blanks. Empty lines and lines whose
// first visible character is # are skipped.
std::unique_ptr<Catalogue> parseCatalogue(std::istream& in) {
  auto cat = std::make_unique<Catalogue>();
  pw::FontFamily* family = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && isBlank(line.back())) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    if (start == line.size() || line[start] == '#') continue;
    if (start == 0) {
      NSString name = pw::fromUTF8(line);
      if (cat->familyByName.count(name)) {
        family = nullptr;  // a repeated family is ignored with its fonts
        continue;
      }
      family = &cat->addFamily(name);
      continue;
    }
    if (!family) continue;  // a font before any family
    std::istringstream words(line.substr(start));
    std::string name, word;
    words >> name;
    UIFontDescriptorSymbolicTraits traits = 0;
    // Words other than bold and italic are ignored; a font with neither gets traits 0.
    while (words >> word) {
      if (word == "bold")
        traits |= UIFontDescriptorTraitBold;
      else if (word == "italic")
        traits |= UIFontDescriptorTraitItalic;
    }
    cat->addFace(*family, pw::fromUTF8(name), traits, false);
  }
  return cat;
}

std::string defaultCataloguePath() { return NSBundle::mainBundle().resourcePath() + "/fonts/catalogue.txt"; }

struct CatalogueStore {
  std::mutex mutex;
  std::string path;  // empty: the default location
  // Every catalogue ever loaded stays alive: fonts point into them.
  std::vector<std::unique_ptr<Catalogue>> loaded;
  // Null means the file has not been read since the start or since the last path change.
  const Catalogue* current = nullptr;
};

CatalogueStore& store() {
  static CatalogueStore* s = new CatalogueStore;  // never destroyed: fonts may outlive statics
  return *s;
}

// The returned reference stays usable after the lock is released, because loaded catalogues are
// neither removed nor altered.
const Catalogue& catalogue() {
  CatalogueStore& s = store();
  std::lock_guard lock(s.mutex);
  if (!s.current) {
    std::ifstream in(s.path.empty() ? defaultCataloguePath() : s.path);
    // A file that cannot be opened is stored as an empty catalogue, so it is not tried again until
    // setFontCataloguePath is called.
    s.loaded.push_back(in ? parseCatalogue(in) : std::make_unique<Catalogue>());
    s.current = s.loaded.back().get();
  }
  return *s.current;
}

// The file's catalogue is asked first, so an entry there takes precedence over a system face of
// the same name.
const pw::FontFace* findFace(const NSString& name) {
  if (const pw::FontFace* f = catalogue().find(name)) return f;
  return systemCatalogue().find(name);
}

}  // namespace

namespace pw {
// Passing the same path again forces a fresh read. Font equality compares face addresses, so a
// catalogue font made before the call differs from one made after it, even under the same name.
void setFontCataloguePath(const std::string& path) {
  CatalogueStore& s = store();
  std::lock_guard lock(s.mutex);
  s.path = path;
  s.current = nullptr;  // read again at the next use
}
}  // namespace pw

// ---- UIFontDescriptor ------------------------------------------------------

const NSString& UIFontDescriptor::fontName() const { return face_->name; }
const NSString& UIFontDescriptor::familyName() const { return face_->family->name; }
UIFontDescriptorSymbolicTraits UIFontDescriptor::symbolicTraits() const { return face_->traits; }

// The traits replace the current ones rather than add to them: asking a bold face for italic looks
// for the plain italic face. Only the same family is searched, and the size carries over.
std::optional<UIFontDescriptor> UIFontDescriptor::fontDescriptorWithSymbolicTraits(
    UIFontDescriptorSymbolicTraits traits) const {
  traits &= kModelledTraits;
  if (face_->traits == traits) return *this;
  for (const pw::FontFace* f : face_->family->faces) {
    if (f->traits == traits) return UIFontDescriptor(f, size_);
  }
  return std::nullopt;
}

// ---- UIFont ----------------------------------------------------------------

std::optional<UIFont> UIFont::fontWithName(const NSString& name, CGFloat size) {
  const pw::FontFace* face = findFace(name);
  if (!face) return std::nullopt;
  return UIFont(face, size);
}

UIFont UIFont::fontWithDescriptor(const UIFontDescriptor& descriptor, CGFloat size) {
  return UIFont(descriptor.face(), size == 0 ? descriptor.pointSize() : size);
}

UIFont UIFont::systemFontOfSize(CGFloat size) { return UIFont(systemFace(0), size); }
UIFont UIFont::boldSystemFontOfSize(CGFloat size) { return UIFont(systemFace(UIFontDescriptorTraitBold), size); }
UIFont UIFont::italicSystemFontOfSize(CGFloat size) { return UIFont(systemFace(UIFontDescriptorTraitItalic), size); }

std::vector<NSString> UIFont::familyNames() {
  std::vector<NSString> names;
  // Only the file's catalogue is listed, which keeps the system family hidden. Families without
  // fonts do appear.
  for (const pw::FontFamily& f : catalogue().families) names.push_back(f.name);
  return names;
}

std::vector<NSString> UIFont::fontNamesForFamilyName(const NSString& family) {
  std::vector<NSString> names;
  const Catalogue* cats[] = {&catalogue(), &systemCatalogue()};
  for (const Catalogue* c : cats) {
    if (auto it = c->familyByName.find(family); it != c->familyByName.end()) {
      for (const pw::FontFace* f : it->second->faces) names.push_back(f->name);
      // The first catalogue that knows the family settles the answer, even if its list is empty;
      // the system one is only a fallback.
      break;
    }
  }
  return names;
}

const NSString& UIFont::fontName() const { return face_->name; }
const NSString& UIFont::familyName() const { return face_->family->name; }
UIFontDescriptorSymbolicTraits UIFont::symbolicTraits() const { return face_->traits; }
bool UIFont::isSystemFont() const { return face_->system; }

std::string UIFont::description() const {
  const NSString& shown = face_->system ? face_->name : face_->family->name;
  char address[32];
  // The mask leaves 40 bits for the ten padded digits. The hash covers the face name only, so one
  // face prints the same address at every size.
  std::snprintf(address, sizeof address, "0x7f%010zx", std::hash<NSString>{}(face_->name) & 0xffffffffffu);
  char size[32];
  std::snprintf(size, sizeof size, "%.2f", size_);
  // Weight and style come from the traits, not the name, so .SFUI-Semibold prints as bold.
  return std::string("<UICTFont: ") + address + "> font-family: \"" + pw::toUTF8(shown) +
         "\"; font-weight: " + ((face_->traits & UIFontDescriptorTraitBold) ? "bold" : "normal") +
         "; font-style: " + ((face_->traits & UIFontDescriptorTraitItalic) ? "italic" : "normal") +
         "; font-size: " + size + "pt";
}
