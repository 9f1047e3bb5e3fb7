#pragma once
// The app bundle: where the app's resources (storyboard, assets, fonts, data
// model) are read from. The folder is $PENWICK_RESOURCES when set, else the
// project's resources/ folder the build was made from.

#include <string>

class NSBundle {
 public:
  static const NSBundle& mainBundle();
  // The resources folder, without a trailing "/".
  std::string resourcePath() const;
};
