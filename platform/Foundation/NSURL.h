#pragma once
// A URL as a value. File URLs keep their path percent-encoded in
// absoluteString (a space is %20) and end in "/" when they name a directory.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Foundation/NSString.h"

class NSURL {
 public:
  NSURL() = default;  // empty URL (absoluteString "")

  // Absolute path (relative ones are resolved against the working directory).
  // Gets a trailing "/" when the path ends in "/" or names an existing
  // directory.
  static NSURL fileURLWithPath(std::string_view path);
  static NSURL fileURLWithPath(std::string_view path, bool isDirectory);
  static NSURL fileURLWithPath(const NSString& path);
  // nullopt when the text is not a well-formed URL (needs a scheme; only
  // unreserved, reserved and '%XX' characters).
  static std::optional<NSURL> URLWithString(std::string_view text);
  static std::optional<NSURL> URLWithString(const NSString& text);

  const std::string& absoluteString() const { return string_; }
  std::string scheme() const;
  // Decoded path without a trailing "/" (except the root "/").
  std::string path() const;
  std::string lastPathComponent() const;
  std::string pathExtension() const;
  bool isFileURL() const;
  bool hasDirectoryPath() const;

  // The new component is percent-encoded as needed. Without isDirectory, a
  // file URL checks the file system like fileURLWithPath.
  NSURL URLByAppendingPathComponent(std::string_view component) const;
  NSURL URLByAppendingPathComponent(std::string_view component, bool isDirectory) const;
  NSURL URLByAppendingPathComponent(const NSString& component) const;
  NSURL URLByDeletingLastPathComponent() const;
  NSURL URLByDeletingPathExtension() const;

  // The printed form (same as absoluteString).
  const std::string& description() const { return string_; }

  bool operator==(const NSURL& other) const = default;

 private:
  explicit NSURL(std::string s) : string_(std::move(s)) {}
  std::string string_;
};
