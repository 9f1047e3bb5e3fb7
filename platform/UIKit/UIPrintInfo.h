#pragma once
// What a print job is: its name (shown in the print queue and used for the
// file the device prints to) and the kind of output.

#include <string>

#include "platform/Foundation/NSObject.h"

enum class UIPrintInfoOutputType { General = 0, Photo = 1, Grayscale = 2, PhotoGrayscale = 3 };

class UIPrintInfo : public NSObject {
 public:
  // A print info with default values: general output, an empty job name.
  static Ref<UIPrintInfo> printInfo() { return std::make_shared<UIPrintInfo>(); }
  // The dictionary form; the stand-in keeps no dictionary entries, so this
  // is the same as printInfo().
  static Ref<UIPrintInfo> printInfoWithDictionary(std::nullptr_t) { return printInfo(); }

  UIPrintInfoOutputType outputType = UIPrintInfoOutputType::General;
  std::string jobName;
};
