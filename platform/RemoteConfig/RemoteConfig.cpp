/*
 * Holds fetched and active values apart, so a fetch changes nothing the app reads until it
 * activates them. A fetch waits out its delay on the main queue and settles its outcome when the
 * delay ends. Activation copies the values at once and defers just its completion. Lookups read
 * the active map and wrap the text, which is converted to a boolean or number on request.
 */
#include "platform/RemoteConfig/RemoteConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Settings/ServiceSettings.h"

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

Ref<RemoteConfig>& sharedSlot() {
  static Ref<RemoteConfig> client;
  return client;
}

NSError fetchError(NSInteger code, const char* text) {
  return NSError(RemoteConfigErrorDomain, code, {{NSLocalizedDescriptionKey, std::string(text)}});
}

}  // namespace

PW_REGISTER_CLASS(RemoteConfig, NSObject, c) {}
PW_REGISTER_CLASS(RemoteConfigSettings, NSObject, c) {}

// ---- values ---------------------------------------------------------------------

RemoteConfigValue::RemoteConfigValue(std::optional<std::string> text, RemoteConfigSource source)
    : text_(text.value_or(std::string())), source_(text ? source : RemoteConfigSource::staticValue) {}

bool RemoteConfigValue::boolValue() const {
  std::string lower;
  for (char c : trimmed(text_)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || lower == "yes" || lower == "on" || lower == "1";
}

// The whole trimmed text must be the number: " 12 " gives 12, while "12px" and "+5" give 0, since
// from_chars accepts no plus sign. It does read "inf" and "nan", which the finite test turns into
// 0.
double RemoteConfigValue::numberValue() const {
  std::string_view s = trimmed(text_);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0;
  return v;
}

// ---- the client -------------------------------------------------------------------

Ref<RemoteConfig> RemoteConfig::remoteConfig() {
  Ref<RemoteConfig>& client = sharedSlot();
  if (!client) client = std::make_shared<RemoteConfig>();
  return client;
}

void RemoteConfig::setConfigSettings(const Ref<RemoteConfigSettings>& settings) {
  // The object is shared, not copied, so later changes to it count for fetches that have yet to
  // complete.
  settings_ = settings ? settings : std::make_shared<RemoteConfigSettings>();
}

void RemoteConfig::fetchWithCompletionHandler(FetchCompletion completion) {
  // Counts calls, including those later answered from the values already held.
  ++fetchCount_;
  // Held by the queued block, so the client outlives a reset that drops the shared one before the
  // fetch completes.
  auto self = ref<RemoteConfig>();
  DispatchQueue::main().asyncAfter(pw::serviceSettings().remoteFetchSeconds,
                                   [self, completion = std::move(completion)] { self->completeFetch(completion); });
}

void RemoteConfig::completeFetch(const FetchCompletion& completion) {
  const pw::ServiceSettings& service = pw::serviceSettings();
  const double now = pw::clockNow();
  std::optional<NSError> error;
  RemoteConfigFetchStatus status = RemoteConfigFetchStatus::success;
  // Measured at completion, not at the call. With the default 43200 seconds and a success at 1000,
  // a fetch completing at 44199 reuses the values and one at 44200 asks again.
  if (lastSuccess_ && now - *lastSuccess_ < settings_->minimumFetchInterval && fetched_) {
    // Answered from the values fetched last time.
  } else if (!service.networkReachable) {
    status = RemoteConfigFetchStatus::failure;
    error = fetchError(RemoteConfigErrorInternalError, "The Internet connection appears to be offline.");
  } else if (service.remoteFetch == pw::ServiceSettings::RemoteFetchOutcome::Failure) {
    status = RemoteConfigFetchStatus::failure;
    error = fetchError(RemoteConfigErrorInternalError, "The server could not be reached.");
  } else if (service.remoteFetch == pw::ServiceSettings::RemoteFetchOutcome::Throttled) {
    status = RemoteConfigFetchStatus::throttled;
    error = fetchError(RemoteConfigErrorThrottled, "Fetch has been throttled.");
  } else {
    // Failed and throttled fetches leave both fields alone, so earlier values can still be
    // activated and their interval keeps running from the last success.
    fetched_ = service.remoteValues;
    lastSuccess_ = now;
  }
  lastStatus_ = status;
  // The error pointer refers to a local and is valid only during the call; a completion that needs
  // it later must copy it.
  if (completion) completion(status, error ? &*error : nullptr);
}

void RemoteConfig::activateWithCompletion(ActivateCompletion completion) {
  bool changed = false;
  if (fetched_) {
    // Compared before the copy, which would make them equal. Activating twice without a new fetch
    // in between reports false the second time, as does activating before anything was fetched.
    changed = *fetched_ != active_;
    active_ = *fetched_;
  }
  if (!completion) return;
  auto self = ref<RemoteConfig>();
  DispatchQueue::main().async([self, changed, completion = std::move(completion)] { completion(changed, nullptr); });
}

RemoteConfigValue RemoteConfig::configValueForKey(const std::string& key) const {
  auto it = active_.find(key);
  // Absence decides the source, not emptiness: a key held with an empty value is still reported as
  // remote.
  if (it == active_.end()) return RemoteConfigValue(std::nullopt, RemoteConfigSource::staticValue);
  return RemoteConfigValue(it->second, RemoteConfigSource::remote);
}

namespace pw {

void resetRemoteConfig() { sharedSlot() = nullptr; }

}  // namespace pw
