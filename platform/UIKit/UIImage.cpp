/*
 * Makes UIImage objects from two sources, an asset name or encoded bytes, and keeps a size but no
 * pixels in either case. imageNamed looks in the cache, then reads the asset's image.txt below the
 * catalogue directory and stores what it built; changing the directory empties that cache.
 * imageWithData tries the bytes as PNG and then as JPEG. Each attempt checks the signature and the
 * header's size, then decodes the whole picture only to prove that it is intact.
 */
#include "platform/UIKit/UIImage.h"
#include "platform/Foundation/NSBundle.h"

#include <cairo.h>

// libjpeg needs the standard types declared before its header, and its
// message codes come after it: three blocks, so that sorting keeps the order.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/UIKit/UIImageView.h"

namespace pw::linkage {
// A const at namespace scope has internal linkage by default; this extern declaration gives the
// definition below external linkage, so other source files can refer to it.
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
  // The length counts UTF-8 bytes, not characters. The same test guards the `file` value in
  // image.txt, which is used without a suffix, so "." and ".." have to be refused as well.
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char ch : name)
    if (ch == '/' || ch == '\\' || ch == '\0') return false;
  return true;
}

}  // namespace

namespace pw {

void setAssetCatalogueDirectory(const std::string& directory) {
  catalogue().directory = directory;
  // imageNamed consults the cache before the directory, so entries kept here would go on answering
  // with images of the old folder.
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
  // A miss returns before anything is cached, so an asset added later is found by the next call.
  if (!in) return nullptr;
  auto image = std::make_shared<UIImage>(name, CGSize{});
  std::string line;
  // Reading stops after 64 lines; keys further down have no effect.
  for (int n = 0; n < 64 && std::getline(in, line); ++n) {
    std::istringstream words(line);
    std::string key, value;
    if (!(words >> key)) continue;
    // The value is the rest of the line, so a file name may contain spaces. A key alone leaves it
    // empty, which strtod turns into 0 and safeName refuses.
    std::getline(words >> std::ws, value);
    if (key == "width")
      image->size_.width = std::strtod(value.c_str(), nullptr);
    else if (key == "height")
      image->size_.height = std::strtod(value.c_str(), nullptr);
    else if (key == "file" && safeName(value))
      image->filePath_ = dir + "/" + value;
  }
  c.cache[name] = image;
  return image;
}

PW_REGISTER_CLASS(UIImage, NSObject, c) {}

PW_REGISTER_CLASS(UIImageView, UIView, c) {
  c.keyPath<Ref<UIImage>>("image", &UIImageView::setImage, &UIImageView::image);
  c.keyPath<Ref<UIImage>>("highlightedImage", &UIImageView::setHighlightedImage, &UIImageView::highlightedImage);
}

// ---- images from bytes ------------------------------------------------------

namespace {

constexpr std::uint32_t kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImagePixels = 64ull * 1024 * 1024;

// Both limits must hold: 8192 x 8192 is exactly 67108864 pixels and passes, while 16384 x 16384
// has permitted sides but four times too many pixels.
bool acceptableSize(std::uint32_t w, std::uint32_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide &&
         static_cast<std::uint64_t>(w) * h <= kMaxImagePixels;
}

// PNG stores its integers with the high byte first: 00 00 01 02 gives 258. The caller guarantees
// four readable bytes.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct PngSource {
  const std::vector<std::uint8_t>* bytes;
  std::size_t pos = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* src = static_cast<PngSource*>(closure);
  // pos never passes the end, so the subtraction cannot wrap. A request for more than is left
  // fails as a whole instead of copying a part, and cairo then reports a failed surface.
  if (src->bytes->size() - src->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, src->bytes->data() + src->pos, length);
  src->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// PNG: the header's size is checked first, then cairo decodes the whole
// image, so a damaged stream is no image.
std::optional<CGSize> pngSize(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the 8-byte signature and the complete IHDR chunk: length 4, type 4, data 13,
  // checksum 4. That puts the type at 12, the width at 16 and the height at 20.
  if (b.size() < 33 || std::memcmp(b.data(), sig, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const std::uint32_t w = be32(b.data() + 16), h = be32(b.data() + 20);
  if (!acceptableSize(w, h)) return std::nullopt;
  PngSource src{&b};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &src);
  // cairo returns a surface object even on failure, so the status tells the outcome and the
  // surface is destroyed either way.
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) return std::nullopt;
  return CGSize{static_cast<CGFloat>(w), static_cast<CGFloat>(h)};
}

// JPEG: libjpeg-turbo decodes the whole image, so a damaged stream (an error,
// or data that ends early) is no image. The header's size is checked before
// any pixel is decoded.
struct JpegErrors {
  // Must stay the first member: libjpeg hands back a pointer to it, and the handlers cast that
  // pointer to the whole JpegErrors.
  jpeg_error_mgr mgr;
  std::jmp_buf exit;
  bool endedEarly = false;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in jpegSize.
extern "C" void jpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->exit, 1); }

// When data runs out libjpeg only warns and carries on with a made-up end marker, so the flag is
// what lets jpegSize tell a truncated picture from a whole one.
extern "C" void jpegMessage(j_common_ptr cinfo, int level) {
  // Warnings only; the one that matters is data that ended before the image.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrors*>(cinfo->err)->endedEarly = true;
}

std::optional<CGSize> jpegSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jpegFail;
  errors.mgr.emit_message = jpegMessage;
  // Declared ahead of setjmp so that a jump out of libjpeg does not skip its destructor.
  std::vector<JSAMPLE> row;
  // Reached a second time through jpegFail. cinfo was zeroed at its declaration, so destroying it
  // works even if creation itself failed.
  if (setjmp(errors.exit)) {
    jpeg_destroy_decompress(&cinfo);
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, b.data(), static_cast<unsigned long>(b.size()));
  std::optional<CGSize> size;
  if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && acceptableSize(cinfo.image_width, cinfo.image_height)) {
    jpeg_start_decompress(&cinfo);
    // One row is enough, since each scanline overwrites the last: 100 pixels of 3 components need
    // 300 samples.
    row.resize(static_cast<std::size_t>(cinfo.output_width) * static_cast<std::size_t>(cinfo.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height && !errors.endedEarly) jpeg_read_scanlines(&cinfo, rows, 1);
    if (!errors.endedEarly) {
      jpeg_finish_decompress(&cinfo);
      // Finishing reads on to the end marker and can itself run out of data, hence the second look
      // at the flag.
      if (!errors.endedEarly)
        size = CGSize{static_cast<CGFloat>(cinfo.image_width), static_cast<CGFloat>(cinfo.image_height)};
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return size;
}

}  // namespace

Ref<UIImage> UIImage::imageWithData(const NSData& data) {
  const auto& bytes = data.bytes();
  std::optional<CGSize> size = pngSize(bytes);
  if (!size) size = jpegSize(bytes);
  if (!size) return nullptr;
  return std::make_shared<UIImage>(NSString(), *size);
}
