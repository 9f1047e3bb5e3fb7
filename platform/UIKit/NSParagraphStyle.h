#pragma once
// Paragraph style as a plain value. The defaults are the platform's default
// paragraph style; a document archive records only the fields that differ
// from them.

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSString.h"

enum class NSTextAlignment : NSInteger { left = 0, center = 1, right = 2, justified = 3, natural = 4 };
enum class NSWritingDirection : NSInteger { natural = -1, leftToRight = 0, rightToLeft = 1 };
enum class NSLineBreakMode : NSInteger {
  byWordWrapping = 0,
  byCharWrapping = 1,
  byClipping = 2,
  byTruncatingHead = 3,
  byTruncatingTail = 4,
  byTruncatingMiddle = 5,
};

struct NSParagraphStyle {
  NSTextAlignment alignment = NSTextAlignment::natural;
  NSWritingDirection baseWritingDirection = NSWritingDirection::natural;
  NSLineBreakMode lineBreakMode = NSLineBreakMode::byWordWrapping;
  CGFloat lineSpacing = 0;
  CGFloat paragraphSpacing = 0;
  CGFloat paragraphSpacingBefore = 0;
  CGFloat firstLineHeadIndent = 0;
  CGFloat headIndent = 0;
  CGFloat tailIndent = 0;
  CGFloat lineHeightMultiple = 0;
  CGFloat minimumLineHeight = 0;
  CGFloat maximumLineHeight = 0;

  static NSParagraphStyle defaultParagraphStyle() { return {}; }
  friend bool operator==(const NSParagraphStyle&, const NSParagraphStyle&) = default;
};

// The mutable form is the same value: its fields are assignable.
using NSMutableParagraphStyle = NSParagraphStyle;
