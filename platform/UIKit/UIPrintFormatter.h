#pragma once
// Print formatters: what a print job lays out on its pages.
//
// UISimpleTextPrintFormatter prints a text or an attributed text.
// UIViewPrintFormatter prints a view's content as the view shows it; the view
// that offers one (a text view) hands it a way to read its attributed text
// and its background colour at printing time.

#include <functional>
#include <optional>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UIColor.h"

class UIPrintFormatter : public NSObject {
 public:
  // The text to lay out, read when the job renders.
  virtual NSAttributedString printedText() const = 0;
  // The colour behind the text on every page; none: white paper.
  virtual std::optional<UIColor> pageBackgroundColor() const { return std::nullopt; }
};

class UISimpleTextPrintFormatter : public UIPrintFormatter {
 public:
  UISimpleTextPrintFormatter() = default;
  explicit UISimpleTextPrintFormatter(const NSString& text) : attributedText(text) {}
  explicit UISimpleTextPrintFormatter(NSAttributedString text) : attributedText(std::move(text)) {}

  NSAttributedString attributedText;

  NSString text() const { return attributedText.string(); }
  void setText(const NSString& text) { attributedText = NSAttributedString(text); }

  NSAttributedString printedText() const override { return attributedText; }
};

class UIViewPrintFormatter : public UIPrintFormatter {
 public:
  using TextSource = std::function<NSAttributedString()>;
  using BackgroundSource = std::function<std::optional<UIColor>()>;

  explicit UIViewPrintFormatter(TextSource text, BackgroundSource background = {})
      : text_(std::move(text)), background_(std::move(background)) {}

  NSAttributedString printedText() const override { return text_ ? text_() : NSAttributedString(); }
  std::optional<UIColor> pageBackgroundColor() const override { return background_ ? background_() : std::nullopt; }

 private:
  TextSource text_;
  BackgroundSource background_;
};
