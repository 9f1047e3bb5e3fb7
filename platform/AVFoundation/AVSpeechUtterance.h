#pragma once
// One piece of text to speak, with its speaking rate, pitch and volume.

#include <memory>
#include <optional>
#include <string>

#include "platform/Foundation/NSObject.h"
#include "platform/Foundation/NSString.h"

// The rate scale of an utterance: 0 (slowest) to 1 (fastest), 0.5 by default.
inline constexpr float AVSpeechUtteranceMinimumSpeechRate = 0.0f;
inline constexpr float AVSpeechUtteranceDefaultSpeechRate = 0.5f;
inline constexpr float AVSpeechUtteranceMaximumSpeechRate = 1.0f;

class AVSpeechSynthesisVoice : public NSObject {
 public:
  // A voice for a BCP-47 language code ("en-US"); nullptr for an empty code.
  static std::shared_ptr<AVSpeechSynthesisVoice> voiceWithLanguage(const std::string& language);
  const std::string& language() const { return language_; }

 private:
  explicit AVSpeechSynthesisVoice(std::string language) : language_(std::move(language)) {}
  std::string language_;
};

class AVSpeechUtterance : public NSObject {
 public:
  static std::shared_ptr<AVSpeechUtterance> speechUtteranceWithString(NSString text) {
    return std::make_shared<AVSpeechUtterance>(std::move(text));
  }
  explicit AVSpeechUtterance(NSString text) : speechString(std::move(text)) {}

  NSString speechString;
  float rate = AVSpeechUtteranceDefaultSpeechRate;
  float pitchMultiplier = 1.0f;  // 0.5 to 2
  float volume = 1.0f;           // 0 to 1
  // nullptr: the default voice.
  std::shared_ptr<AVSpeechSynthesisVoice> voice;
};
