/*
 * Keeps the settings of the simulated platform services and reads them from `key = value` text and
 * from environment variables. Both sources go through one table, which pairs each key with a
 * function that checks a value and stores it, so they obey the same rules. The environment is
 * applied after the text and therefore wins. Parsing only builds a result and never touches the
 * settings in force; these live in one shared object, filled from the environment on first use and
 * replaced as a whole by setServiceSettings and resetServiceSettings.
 */
#include "platform/Device/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/UIApplication.h"

namespace pw {

namespace {

// Returns a view into the same characters, so the text behind it must outlive the result. Text
// made of blanks only becomes empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<double> parseNumber(std::string_view s) {
  double v = 0;
  // std::from_chars ignores the locale, so the decimal sign is a dot everywhere. It accepts no
  // leading blank and no '+', but an exponent is fine: "1e3" is 1000.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "12pt" stops at 'p' and is refused. "inf" and "nan" are valid
  // for from_chars, hence the test for a finite value, which the range checks of the callers rely
  // on.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Three outcomes: true, false, or nothing for an unknown word. Case counts, so "True" is unknown.
std::optional<bool> parseBool(std::string_view s) {
  if (s == "true" || s == "yes" || s == "on" || s == "1") return true;
  if (s == "false" || s == "no" || s == "off" || s == "0") return false;
  return std::nullopt;
}

// An ad unit identifier: 1 to 64 letters, digits and "-", "_", "/", ".".
constexpr const char* kAdUnitIDExpected = "expected an ad unit identifier (letters, digits, -, _, /, .)";
bool isAdUnitID(std::string_view v) {
  if (v.empty() || v.size() > 64) return false;
  for (char c : v) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '/' && c != '.') return false;
  }
  return true;
}

// Applies one key; returns an error message, or nothing when it fit.
using Apply = std::optional<std::string> (*)(ServiceSettings&, std::string_view);

// `apply` is a plain function pointer, so the lambdas in the table can't capture anything. Each
// one stores only after its value has passed, which leaves the setting as it was on an error.
struct Key {
  const char* name;
  Apply apply;
};

// Built on the first call and kept until the program ends, so pointers to its entries stay valid.
// The order of the rows is the order in which the environment is applied, and so decides which of
// several bad variables is reported.
const std::vector<Key>& keys() {
  static const std::vector<Key> table = {
      {"speech.backend",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         if (v == "auto")
           s.speechBackend = SpeechBackend::Auto;
         else if (v == "espeak")
           s.speechBackend = SpeechBackend::Espeak;
         else if (v == "silent")
           s.speechBackend = SpeechBackend::Silent;
         else
           return "expected auto, espeak or silent";
         // An empty result means that the value was accepted and stored; the message is the
         // failure case.
         return std::nullopt;
       }},
      {"speech.output",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         if (v == "auto")
           s.speechOutput = SpeechOutput::Auto;
         else if (v == "device")
           s.speechOutput = SpeechOutput::Device;
         else if (v == "file")
           s.speechOutput = SpeechOutput::File;
         else
           return "expected auto, device or file";
         return std::nullopt;
       }},
      {"speech.voice",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         // Voice names are short identifiers such as "en" or "en-us".
         if (v.empty() || v.size() > 64) return "expected a voice name";
         for (char c : v) {
           if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '+')
             return "expected a voice name";
         }
         s.speechVoice = std::string(v);
         return std::nullopt;
       }},
      {"speech.words_per_minute",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         auto n = parseNumber(v);
         // `!n` has to come first, as reading *n without a number is undefined. Both limits are
         // allowed values.
         if (!n || *n < 1 || *n > 1000) return "expected a number from 1 to 1000";
         s.speechWordsPerMinute = *n;
         return std::nullopt;
       }},
      {"print.paper",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         // Sizes are in points, 72 to the inch: letter is 8.5 by 11 inches, so 612 by 792. A4 is
         // rounded to whole points.
         if (v == "letter")
           s.printPaperSize = {612.0, 792.0};
         else if (v == "a4")
           s.printPaperSize = {595.0, 842.0};
         else {
           // "400x600" splits at index 3 into 400 and 600. Without an 'x' both numbers stay empty,
           // and in "400x600x2" the second one is "600x2", which parseNumber refuses.
           auto x = v.find('x');
           auto w = x == std::string_view::npos ? std::nullopt : parseNumber(v.substr(0, x));
           auto h = x == std::string_view::npos ? std::nullopt : parseNumber(v.substr(x + 1));
           if (!w || !h || *w < 72 || *h < 72 || *w > 14400 || *h > 14400)
             return "expected letter, a4 or WIDTHxHEIGHT in points (72 to 14400)";
           s.printPaperSize = {*w, *h};
         }
         return std::nullopt;
       }},
      {"print.margin",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         auto n = parseNumber(v);
         if (!n || *n < 0 || *n > 288) return "expected a number of points from 0 to 288";
         s.printMargin = *n;
         return std::nullopt;
       }},
      {"url.openable_schemes",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         // A comma-separated list; an empty value means none.
         std::set<std::string> schemes;
         // Each round takes the text up to the next comma and shortens v, and the last item leaves
         // v empty, which ends the loop. Empty items are skipped, so "http,,mailto," gives two
         // schemes.
         while (!v.empty()) {
           auto comma = v.find(',');
           std::string_view item = trim(v.substr(0, comma));
           v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
           if (item.empty()) continue;
           // item.front() needs a character to read, which the skip of empty items above provides.
           bool ok = std::isalpha(static_cast<unsigned char>(item.front())) && item.size() <= 64;
           std::string scheme;
           for (char c : item) {
             ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
             // Schemes are stored in lower case, so "HTTP" and "http" become one entry of the set.
             scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
           }
           if (!ok) return "expected URL schemes separated by commas";
           schemes.insert(scheme);
         }
         // Stored even when the set is empty. An empty set means that no scheme can be opened,
         // which differs from a setting that was never given; setServiceSettings tells the two
         // apart.
         s.openableSchemes = std::move(schemes);
         return std::nullopt;
       }},
      {"remote.values",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         // KEY=VALUE pairs separated by commas; an empty value means none.
         constexpr const char* expected =
             "expected KEY=VALUE pairs separated by commas (keys of letters, digits and _, values without commas)";
         std::map<std::string, std::string> values;
         while (!v.empty()) {
           auto comma = v.find(',');
           std::string_view item = trim(v.substr(0, comma));
           v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
           if (item.empty()) continue;
           // Only the first '=' separates, so the value may contain more of them: "mode=a=b" gives
           // the key "mode" and the value "a=b".
           auto eq = item.find('=');
           if (eq == std::string_view::npos) return expected;
           std::string_view key = trim(item.substr(0, eq));
           std::string_view value = trim(item.substr(eq + 1));
           // An empty value is allowed, an empty key is not.
           if (key.empty() || key.size() > 256 || value.size() > 1024) return expected;
           for (char c : key) {
             if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return expected;
           }
           // When a key is repeated within the list, the last pair wins.
           values[std::string(key)] = std::string(value);
         }
         // Replaces the whole map and does not merge: a list from the environment drops the pairs
         // that the settings text gave.
         s.remoteValues = std::move(values);
         return std::nullopt;
       }},
      {"remote.fetch",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         using O = ServiceSettings::RemoteFetchOutcome;
         if (v == "success")
           s.remoteFetch = O::Success;
         else if (v == "failure")
           s.remoteFetch = O::Failure;
         else if (v == "throttled")
           s.remoteFetch = O::Throttled;
         else
           return "expected success, failure or throttled";
         return std::nullopt;
       }},
      {"remote.fetch_seconds",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         auto n = parseNumber(v);
         if (!n || *n < 0 || *n > 60) return "expected a number of seconds from 0 to 60";
         s.remoteFetchSeconds = *n;
         return std::nullopt;
       }},
      {"ads.app_open_unit_id",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         if (!isAdUnitID(v)) return kAdUnitIDExpected;
         s.adsAppOpenUnitID = std::string(v);
         return std::nullopt;
       }},
      {"ads.app_open",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         using O = ServiceSettings::AdAppOpenOutcome;
         if (v == "fill")
           s.adsAppOpen = O::Fill;
         else if (v == "fail")
           s.adsAppOpen = O::Fail;
         else if (v == "fail_present")
           s.adsAppOpen = O::FailPresent;
         else
           return "expected fill, fail or fail_present";
         return std::nullopt;
       }},
      {"store.fail_load",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         auto b = parseBool(v);
         // `b` is an optional, so this asks whether the word was understood, not whether it was
         // false. The value itself is *b.
         if (!b) return "expected true or false";
         s.storeFailLoad = *b;
         return std::nullopt;
       }},
      {"store.fail_save",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         auto b = parseBool(v);
         if (!b) return "expected true or false";
         s.storeFailSave = *b;
         return std::nullopt;
       }},
      {"network.reachable",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         auto b = parseBool(v);
         if (!b) return "expected true or false";
         s.networkReachable = *b;
         return std::nullopt;
       }},
      {"ads.banner_unit_id",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         if (!isAdUnitID(v)) return kAdUnitIDExpected;
         s.adsBannerUnitID = std::string(v);
         return std::nullopt;
       }},
      {"ads.interstitial_unit_id",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         if (!isAdUnitID(v)) return kAdUnitIDExpected;
         s.adsInterstitialUnitID = std::string(v);
         return std::nullopt;
       }},
      {"ads.banner",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         using O = ServiceSettings::AdBannerOutcome;
         if (v == "fill")
           s.adsBanner = O::Fill;
         else if (v == "fail")
           s.adsBanner = O::Fail;
         else
           return "expected fill or fail";
         return std::nullopt;
       }},
      {"ads.interstitial",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         using O = ServiceSettings::AdInterstitialOutcome;
         if (v == "fill")
           s.adsInterstitial = O::Fill;
         else if (v == "fail")
           s.adsInterstitial = O::Fail;
         else if (v == "fail_present")
           s.adsInterstitial = O::FailPresent;
         else
           return "expected fill, fail or fail_present";
         return std::nullopt;
       }},
      {"ads.load_seconds",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         auto n = parseNumber(v);
         if (!n || *n < 0 || *n > 60) return "expected a number of seconds from 0 to 60";
         s.adsLoadSeconds = *n;
         return std::nullopt;
       }},
      {"appstore.app_page_url",
       [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
         // Text appended to it must stay in the path: no query, no fragment.
         const char* expected = "expected an http, https or itms-apps address without query or fragment";
         auto url = NSURL::URLWithString(v);
         // The null test comes first because the scheme is read from url below.
         if (!url || v.size() > 2048 || v.find_first_of("?#") != std::string_view::npos) return expected;
         const std::string scheme = url->scheme();
         if (scheme != "http" && scheme != "https" && scheme != "itms-apps") return expected;
         const std::string_view rest = v.substr(scheme.size());
         if (rest.substr(0, 3) != "://" || rest.size() == 3 || rest[3] == '/') return expected;
         s.appStoreAppPageAddress = std::string(v);
         return std::nullopt;
       }},
  };
  return table;
}

// Compares the full name, including case, and returns null for an unknown key. The pointer leads
// into the static table, so callers may keep it.
const Key* findKey(std::string_view name) {
  for (const Key& k : keys()) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// "speech.words_per_minute" becomes "PENWICK_SPEECH_WORDS_PER_MINUTE". A dot and an underscore
// both end up as '_', so two keys that differ only in that would share one variable.
std::string variableName(std::string_view key) {
  std::string out = "PENWICK_";
  for (char c : key) {
    out += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Stops at the first bad variable, when earlier rows may already have changed `s`. A caller that
// wants all or nothing has to pass a copy. An empty lookup function means that no environment is
// used.
std::optional<SettingsError> applyEnvironment(ServiceSettings& s, const EnvironmentLookup& env) {
  if (!env) return std::nullopt;
  for (const Key& k : keys()) {
    std::string var = variableName(k.name);
    auto value = env(var);
    // Only an unset variable is skipped. One that is set but empty is applied: for
    // url.openable_schemes it means an empty list, for speech.backend it is an error.
    if (!value) continue;
    if (auto msg = k.apply(s, trim(*value))) {
      return SettingsError{0, var, std::string(k.name) + ": " + *msg};
    }
  }
  return std::nullopt;
}

ServiceSettings& current() {
  // The lambda runs once, on the first call. The environment is tried on a copy, so one bad
  // variable leaves all settings at their defaults instead of a half-applied mix.
  static ServiceSettings settings = [] {
    ServiceSettings s;
    ServiceSettings withEnv = s;
    if (!applyEnvironment(withEnv, processEnvironment())) s = withEnv;
    return s;
  }();
  return settings;
}

}  // namespace

std::string SettingsError::description() const { return where + ": " + message; }

EnvironmentLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    // std::getenv gives null for an unset variable, which has to stay distinct from an empty one.
    // The text is copied because later changes to the environment may overwrite the memory behind
    // the pointer.
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

// Starts from the defaults, not from the settings in force, and installs nothing. After an error
// the result still carries the values read so far, so `error` must be checked before they are
// used.
SettingsResult parseSettings(std::string_view text, const EnvironmentLookup& env) {
  SettingsResult result;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(pos, end - pos);
    // Steps over the newline. For the last line, end is the text's size, so pos becomes size + 1
    // and the loop ends. Text that ends in a newline yields one more, empty line, which is
    // skipped.
    pos = end + 1;
    ++lineNo;
    // A '#' starts a comment wherever it stands, also inside a value, so no value from the text
    // can contain one. Values from the environment are not cut this way.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // Also removes the '\r' that a file with Windows line endings leaves before each newline.
    line = trim(line);
    if (line.empty()) continue;
    auto fail = [&](std::string message) {
      result.error = SettingsError{lineNo, "settings line " + std::to_string(lineNo), std::move(message)};
      return result;
    };
    // Splits at the first '=' only, so "remote.values = A=1,B=2" keeps "A=1,B=2" as its value.
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return fail("expected key = value");
    std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    const Key* k = findKey(key);
    if (!k) return fail("unknown key \"" + std::string(key) + "\"");
    // A key may appear twice; the later line then overwrites the earlier one.
    if (auto msg = k->apply(result.settings, value)) return fail(std::string(key) + ": " + *msg);
  }
  // Reached only when the whole text was accepted, so an error in the text is reported before one
  // in the environment.
  result.error = applyEnvironment(result.settings, env);
  return result;
}

SettingsResult loadSettingsFile(const std::string& path, const EnvironmentLookup& env) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SettingsResult r;
    r.error = SettingsError{0, path, "cannot read the settings file"};
    return r;
  }
  // Settings files are a few lines; refuse anything absurdly large.
  constexpr std::size_t kMaxSize = 1 << 20;
  std::string text;
  // One byte more than allowed is requested, so that a file of exactly 1048576 bytes passes while
  // a longer one fills the buffer and shows itself as too large.
  text.resize(kMaxSize + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer puts the stream into a failed state, which is the normal case
  // here. The count of bytes read is therefore used, not the stream's state.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxSize) {
    SettingsResult r;
    r.error = SettingsError{0, path, "settings file too large"};
    return r;
  }
  return parseSettings(text, env);
}

// The reference leads to the shared object itself, so a caller that keeps it sees the new values
// after a set or a reset.
const ServiceSettings& serviceSettings() { return current(); }

void setServiceSettings(const ServiceSettings& settings) {
  current() = settings;
  // The scheme list is also handed to the Application. When the settings have none, no call is
  // made and the Application keeps the list it had.
  if (settings.openableSchemes) Application::setOpenableSchemes(*settings.openableSchemes);
}

// Reads the environment again, so variables changed since the first use take effect. As on first
// use, a bad variable leaves plain defaults.
void resetServiceSettings() {
  ServiceSettings s;
  ServiceSettings withEnv = s;
  if (!applyEnvironment(withEnv, processEnvironment())) s = withEnv;
  current() = s;
}

}  // namespace pw
