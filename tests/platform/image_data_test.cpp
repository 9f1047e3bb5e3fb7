// Images from bytes (PNG, JPEG) and the bounded read of a file URL that
// reads only regular files up to a length.

#include <gtest/gtest.h>

#include <cairo.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Foundation/NSData.h"
#include "platform/UIKit/UIImage.h"
#include "tests/support/TempContainer.h"

namespace {

// Builds small images in memory with cairo and libjpeg, damages some of them, and checks that
// UIImage::imageWithData returns an image of the right size for the whole ones and null for the
// rest. A second test lays out a file, a pipe and links in a temporary folder and checks
// pw::dataWithContentsOfURL against a length limit and an expected error code. Both tests are
// tables walked by one loop, where SCOPED_TRACE names the row that failed.
NSData pngBytes(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  std::vector<std::uint8_t> out;
  // cairo hands over the encoded PNG in pieces, so the callback appends. It has to be a plain
  // function pointer, which a lambda can become only without captures, so the vector travels
  // through the closure argument.
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return NSData(std::move(out));
}

// A real baseline JPEG of grey pixels.
NSData jpegBytes(std::uint16_t w, std::uint16_t h) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before jpeg_create_compress, which can already report
  // errors through it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  // A null buffer of size 0 makes jpeg_mem_dest allocate its own, which the caller then has to
  // release with free.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set first.
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // One byte per pixel, as input_components is 1. The same row is passed for every scanline.
  std::vector<JSAMPLE> row(w, 128);
  JSAMPROW rows[1] = {row.data()};
  while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // out and size are final only after jpeg_finish_compress. The bytes are copied here because out
  // is freed next.
  NSData data(std::vector<std::uint8_t>(out, out + size));
  std::free(out);
  return data;
}

// The start marker, one application segment and a frame header, and no image.
NSData jpegHeaderOnly(std::uint16_t w, std::uint16_t h) {
  std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xC0, 0x00, 0x0B, 0x08};
  // A frame header holds the height before the width, high byte first: 480 is written as 0x01
  // 0xE0, then 640 as 0x02 0x80.
  for (std::uint16_t v : {h, w}) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  b.insert(b.end(), {0x01, 0x01, 0x11, 0x00});
  return NSData(std::move(b));
}

TEST(ImageData, DecodesPngAndJpegSizesAndRefusesEverythingElse) {
  struct Case {
    const char* what;
    NSData bytes;
    std::optional<CGSize> size;
  };
  NSData png = pngBytes(7, 5);
  NSData cut = png;
  // The closing PNG chunk takes 12 bytes, so dropping 20 also cuts into the chunk before it.
  cut.mutableBytes().resize(png.length() - 20);
  NSData hugePng = png;  // the header claims 20000 x 20000
  // PNG keeps the width at byte 16 and the height at byte 20, four bytes each with the high byte
  // first. For 7 and 5 the upper two bytes are already zero, so setting the lower two to 0x4E20
  // gives 20000.
  for (int i : {16, 20}) {
    hugePng.mutableBytes()[static_cast<std::size_t>(i) + 2] = 0x4E;
    hugePng.mutableBytes()[static_cast<std::size_t>(i) + 3] = 0x20;
  }
  NSData cutJpeg = jpegBytes(640, 480);
  // The frame header near the front survives the cut, so the size can still be read while part of
  // the pixel data is gone.
  cutJpeg.mutableBytes().resize(cutJpeg.length() / 2);
  const std::vector<Case> cases = {
      {"png", png, CGSize{7, 5}},
      {"jpeg", jpegBytes(640, 480), CGSize{640, 480}},
      {"cut png", cut, std::nullopt},
      {"png too large to decode", hugePng, std::nullopt},
      {"cut jpeg", cutJpeg, std::nullopt},
      {"jpeg header without an image", jpegHeaderOnly(640, 480), std::nullopt},
      {"text", NSData::fromString("hello"), std::nullopt},
      {"nothing", NSData(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<UIImage> image = UIImage::imageWithData(c.bytes);
    // Stops the test on a mismatch, so *c.size below is read only when it holds a value.
    ASSERT_EQ(image != nullptr, c.size.has_value());
    if (image) {
      EXPECT_EQ(image->size(), *c.size);
    }
  }
}

TEST(BoundedRead, ReadsRegularFilesUpToTheLengthOnly) {
  pw::test::TempContainer dir;
  const std::string file = dir.home() + "/f.bin";
  // The temporary stream closes at the end of this statement, so all ten bytes are in the file
  // before any row reads it.
  std::ofstream(file, std::ios::binary) << "0123456789";
  const std::string fifo = dir.home() + "/pipe";
  // A plain blocking open of a pipe for reading waits for a writer, so its row also shows that the
  // call returns at all.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string linkToFile = dir.home() + "/to-file";
  const std::string linkToDevice = dir.home() + "/to-device";
  ASSERT_EQ(::symlink(file.c_str(), linkToFile.c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", linkToDevice.c_str()), 0);
  struct Case {
    const char* what;
    NSURL url;
    std::size_t limit;
    NSInteger code;  // 0: read
  };
  // The file is ten bytes long, so limits 11, 10 and 9 fall on both sides of the boundary: a
  // length equal to the limit is still read.
  const std::vector<Case> cases = {
      {"under the limit", NSURL::fileURLWithPath(file), 11, 0},
      {"at the limit", NSURL::fileURLWithPath(file), 10, 0},
      {"over the limit", NSURL::fileURLWithPath(file), 9, NSFileReadTooLargeError},
      {"missing", NSURL::fileURLWithPath(dir.home() + "/none"), 10, NSFileReadNoSuchFileError},
      {"folder", NSURL::fileURLWithPath(dir.home()), 10, NSFileReadUnknownError},
      {"pipe without a writer", NSURL::fileURLWithPath(fifo), 10, NSFileReadUnknownError},
      {"endless device", NSURL::fileURLWithPath(std::string("/dev/zero")), 10, NSFileReadUnknownError},
      {"a link is followed", NSURL::fileURLWithPath(linkToFile), 10, 0},
      {"a link to an endless device", NSURL::fileURLWithPath(linkToDevice), 10, NSFileReadUnknownError},
      {"web address", *NSURL::URLWithString(std::string("https://example.com/a.png")), 10,
       NSFileReadUnsupportedSchemeError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each row, so a code left by an earlier row cannot satisfy a later check.
    NSError error;
    auto data = pw::dataWithContentsOfURL(c.url, c.limit, &error);
    if (c.code == 0) {
      ASSERT_TRUE(data) << error.description();
      EXPECT_EQ(std::string(data->view()), "0123456789");
    } else {
      EXPECT_FALSE(data);
      EXPECT_EQ(error.code(), c.code);
    }
  }
}

}  // namespace
