/*
 * Reads the simulated services' settings from text, a file and environment variables, and prints
 * them back. One table of keys drives all of it: an entry pairs a parser that writes a field with
 * a printer that reads it, and the text reader, the environment, the help and the printer all go
 * through that table. Text is applied first and the environment after it, so a variable overrides
 * a line. The first error ends the reading and is returned as a message. The process-wide settings
 * start from the defaults and the environment at first use and are later replaced as a whole.
 */
#include "platform/Settings/ServiceSettings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/Foundation/NSURL.h"

namespace pw {

namespace {

// The result is a view into the caller's text and lives no longer than that. The casts matter
// because isspace is undefined for negative values, which a plain char above 127 can be.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole text must be a number: empty text, "12pt" and " 12" all fail, so callers trim first.
// Refusing what is not finite also protects the range checks that follow, because a NaN compares
// false with both limits and would pass them.
std::optional<double> parseNumber(std::string_view s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Matches exact lower-case words, so "True" is refused here, although RemoteConfigValue::boolValue
// ignores case.
std::optional<bool> parseBool(std::string_view s) {
  if (s == "true" || s == "yes" || s == "on" || s == "1") return true;
  if (s == "false" || s == "no" || s == "off" || s == "0") return false;
  return std::nullopt;
}

// Every key once: its name, what it takes and its help (both for people),
// how a value is read into the settings, and how the settings print it.
struct Key {
  const char* name;
  // A string of its own rather than a literal, because number and choice compose this text when
  // the table is built.
  std::string values;
  const char* help;
  // An error message, or nothing when the value fit.
  std::function<std::optional<std::string>(ServiceSettings&, std::string_view)> apply;
  // The value as the key takes it; nothing when it is unset.
  std::function<std::optional<std::string>(const ServiceSettings&)> print;
};

// The shortest text that reads back as the same number.
std::string printNumber(double v) {
  // The shortest form of a double needs at most 24 characters, so 32 are enough. to_chars writes
  // no terminating zero, hence the string is built from the range up to end.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The closures capture a pointer to a member, not an object, so one table entry serves whichever
// settings it is handed: the current ones, a parse result or the defaults.
Key boolean(const char* name, const char* help, bool ServiceSettings::*field) {
  return {name, "true or false (also yes/no, on/off, 1/0)", help,
          [field](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
            auto b = parseBool(v);
            if (!b) return "expected true or false";
            s.*field = *b;
            return std::nullopt;
          },
          [field](const ServiceSettings& s) -> std::optional<std::string> { return s.*field ? "true" : "false"; }};
}

// A number from min to max; unit, when given, names what it counts.
Key number(const char* name, const char* help, double ServiceSettings::*field, double min, double max,
           const char* unit = nullptr) {
  // Serves as both the help text and the error: a range of 0 to 288 with the unit points gives "a
  // number of points from 0 to 288". Both ends are accepted.
  const std::string range = std::string("a number") + (unit ? std::string(" of ") + unit : "") + " from " +
                            printNumber(min) + " to " + printNumber(max);
  return {name, range, help,
          [field, min, max, range](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
            auto n = parseNumber(v);
            if (!n || *n < min || *n > max) return "expected " + range;
            s.*field = *n;
            return std::nullopt;
          },
          [field](const ServiceSettings& s) -> std::optional<std::string> { return printNumber(s.*field); }};
}

// One of a few words, each naming a value of an enumeration.
template <class E>
Key choice(const char* name, const char* help, E ServiceSettings::*field,
           std::vector<std::pair<const char*, E>> words) {
  std::string list;
  // Three words come out as "auto, espeak or silent" and two as "fill or fail": the last word
  // takes " or ", the first nothing, those between a comma.
  for (std::size_t i = 0; i < words.size(); ++i)
    list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(words[i].first);
  // Both closures copy the word list, since the parameter is gone once this function returns while
  // the table lives on.
  return {name, list, help,
          [field, words, list](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
            for (const auto& [word, value] : words)
              if (v == word) {
                s.*field = value;
                return std::nullopt;
              }
            return "expected " + list;
          },
          [field, words](const ServiceSettings& s) -> std::optional<std::string> {
            for (const auto& [word, value] : words)
              if (s.*field == value) return std::string(word);
            // Reached when the field holds a value that no word names; printSettings then leaves
            // the key out.
            return std::nullopt;
          }};
}

// An ad unit identifier: 1 to 64 letters, digits and "-", "_", "/", ".".
Key adUnitID(const char* name, const char* help, std::string ServiceSettings::*field) {
  return {name, "1 to 64 letters, digits, -, _, /, .", help,
          [field](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
            bool ok = !v.empty() && v.size() <= 64;
            for (char c : v)
              ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '/' || c == '.');
            if (!ok) return "expected an ad unit identifier (letters, digits, -, _, /, .)";
            s.*field = std::string(v);
            return std::nullopt;
          },
          [field](const ServiceSettings& s) -> std::optional<std::string> { return s.*field; }};
}

std::optional<std::string> applyVoice(ServiceSettings& s, std::string_view v) {
  // Voice names are short identifiers such as "en" or "en-us".
  bool ok = !v.empty() && v.size() <= 64;
  for (char c : v) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '+');
  if (!ok) return "expected a voice name";
  s.speechVoice = std::string(v);
  return std::nullopt;
}

// Only the size is kept, not the word: "letter" is printed back as "612x792", which reads as the
// same size.
std::optional<std::string> applyPaper(ServiceSettings& s, std::string_view v) {
  if (v == "letter") {
    s.printPaperSize = {612.0, 792.0};
  } else if (v == "a4") {
    s.printPaperSize = {595.0, 842.0};
  } else {
    // Splits at the first x. "300x400" gives 300 and 400; "300x400x500" fails because "400x500" is
    // no number, and "300 x 400" fails because the parts are not trimmed.
    auto x = v.find('x');
    auto w = x == std::string_view::npos ? std::nullopt : parseNumber(v.substr(0, x));
    auto h = x == std::string_view::npos ? std::nullopt : parseNumber(v.substr(x + 1));
    if (!w || !h || *w < 72 || *h < 72 || *w > 14400 || *h > 14400)
      return "expected letter, a4 or WIDTHxHEIGHT in points (72 to 14400)";
    s.printPaperSize = {*w, *h};
  }
  return std::nullopt;
}

std::optional<std::string> printPaper(const ServiceSettings& s) {
  return printNumber(s.printPaperSize.width) + "x" + printNumber(s.printPaperSize.height);
}

// The comma-separated items of a list value; blank items are skipped.
std::vector<std::string_view> listItems(std::string_view v) {
  std::vector<std::string_view> items;
  while (!v.empty()) {
    // For "a, ,b," the rounds yield "a", a blank that is dropped, then "b"; the text after the
    // last comma is empty and ends the loop. Without a comma, substr up to npos takes all that is
    // left.
    auto comma = v.find(',');
    std::string_view item = trim(v.substr(0, comma));
    v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::optional<std::string> applySchemes(ServiceSettings& s, std::string_view v) {
  // Collected apart and stored at the end, so a bad item leaves the earlier schemes in place. An
  // empty value passes the loop and stores an empty set, which differs from an unset field: none
  // can be opened, rather than the application's own list.
  std::set<std::string> schemes;
  for (std::string_view item : listItems(v)) {
    // Reading the first character needs no check because listItems drops blank items.
    bool ok = std::isalpha(static_cast<unsigned char>(item.front())) && item.size() <= 64;
    std::string scheme;
    for (char c : item) {
      ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
      // Stored in lower case, so "HTTPS, https" becomes one entry, and whoever looks a scheme up
      // must use lower case too.
      scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!ok) return "expected URL schemes separated by commas";
    schemes.insert(scheme);
  }
  s.openableSchemes = std::move(schemes);
  return std::nullopt;
}

std::optional<std::string> printSchemes(const ServiceSettings& s) {
  // Unset gives no line at all, while an empty set gives a line with an empty value. That keeps
  // the two apart when the output is parsed again.
  if (!s.openableSchemes) return std::nullopt;
  std::string out;
  for (const std::string& scheme : *s.openableSchemes) out += (out.empty() ? "" : ", ") + scheme;
  return out;
}

std::optional<std::string> applyRemoteValues(ServiceSettings& s, std::string_view v) {
  constexpr const char* expected =
      "expected KEY=VALUE pairs separated by commas (keys of letters, digits and _, values without commas)";
  std::map<std::string, std::string> values;
  for (std::string_view item : listItems(v)) {
    // The first equals sign ends the key, so a value may contain more of them: "A=b=c" sets A to
    // "b=c". An empty value, as in "A=", is accepted; an empty key is not.
    auto eq = item.find('=');
    if (eq == std::string_view::npos) return expected;
    std::string_view key = trim(item.substr(0, eq));
    std::string_view value = trim(item.substr(eq + 1));
    if (key.empty() || key.size() > 256 || value.size() > 1024) return expected;
    for (char c : key)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return expected;
    // When a key appears twice in the list, the later value wins.
    values[std::string(key)] = std::string(value);
  }
  // Replaces the whole map: keys set by an earlier line or by the file do not survive a later
  // list.
  s.remoteValues = std::move(values);
  return std::nullopt;
}

std::optional<std::string> printRemoteValues(const ServiceSettings& s) {
  std::string out;
  for (const auto& [key, value] : s.remoteValues) out += (out.empty() ? "" : ", ") + key + "=" + value;
  return out;
}

std::optional<std::string> applyAppPageAddress(ServiceSettings& s, std::string_view v) {
  // Text appended to it must stay in the path: no query, no fragment.
  const char* expected = "expected an http, https or itms-apps address without query or fragment";
  auto url = NSURL::URLWithString(v);
  if (!url || v.size() > 2048 || v.find_first_of("?#") != std::string_view::npos) return expected;
  const std::string scheme = url->scheme();
  if (scheme != "http" && scheme != "https" && scheme != "itms-apps") return expected;
  const std::string_view rest = v.substr(scheme.size());
  if (rest.substr(0, 3) != "://" || rest.size() == 3 || rest[3] == '/') return expected;
  s.appStoreAppPageAddress = std::string(v);
  return std::nullopt;
}

// Built once at first use and constant from then on, so pointers into it stay valid for the rest
// of the process. Its order is the order in which variables are applied and in which help and
// settings are printed.
const std::vector<Key>& keys() {
  using S = ServiceSettings;
  using Fetch = S::RemoteFetchOutcome;
  using AppOpen = S::AdAppOpenOutcome;
  using Banner = S::AdBannerOutcome;
  using Interstitial = S::AdInterstitialOutcome;
  static const std::vector<Key> table = {
      choice<SpeechBackend>(
          "speech.backend", "auto: espeak-ng on the real clock when installed, silent on the virtual clock",
          &S::speechBackend,
          {{"auto", SpeechBackend::Auto}, {"espeak", SpeechBackend::Espeak}, {"silent", SpeechBackend::Silent}}),
      choice<SpeechOutput>(
          "speech.output", "where espeak-ng speaks to: the sound device, or a WAV file in tmp/", &S::speechOutput,
          {{"auto", SpeechOutput::Auto}, {"device", SpeechOutput::Device}, {"file", SpeechOutput::File}}),
      {"speech.voice", "an espeak-ng voice name (letters, digits, -, _, +)", "the voice of utterances that name none",
       applyVoice, [](const S& s) -> std::optional<std::string> { return s.speechVoice; }},
      number("speech.words_per_minute", "the speaking speed at the default utterance rate", &S::speechWordsPerMinute, 1,
             1000),
      {"print.paper", "letter, a4 or WIDTHxHEIGHT in points (72 to 14400)", "the page size of print jobs", applyPaper,
       printPaper},
      number("print.margin", "the margin around the printed text", &S::printMargin, 0, 288, "points"),
      {"url.openable_schemes", "URL schemes separated by commas; empty: none",
       "the schemes the application can open (unset: its own list)", applySchemes, printSchemes},
      {"remote.values", "KEY=VALUE pairs separated by commas; empty: none",
       "what the remote-configuration service holds for the app", applyRemoteValues, printRemoteValues},
      choice<Fetch>("remote.fetch", "what a remote fetch reports when the network is reachable", &S::remoteFetch,
                    {{"success", Fetch::Success}, {"failure", Fetch::Failure}, {"throttled", Fetch::Throttled}}),
      number("remote.fetch_seconds", "how long a remote fetch takes on the clock", &S::remoteFetchSeconds, 0, 60,
             "seconds"),
      adUnitID("ads.app_open_unit_id", "the app's app-open ad unit identifier", &S::adsAppOpenUnitID),
      choice<AppOpen>("ads.app_open", "what an app-open request gets", &S::adsAppOpen,
                      {{"fill", AppOpen::Fill}, {"fail", AppOpen::Fail}, {"fail_present", AppOpen::FailPresent}}),
      boolean("store.fail_load", "loading the persistent store fails", &S::storeFailLoad),
      boolean("store.fail_save", "saving the persistent store fails", &S::storeFailSave),
      boolean("network.reachable", "whether the network is reachable", &S::networkReachable),
      adUnitID("ads.banner_unit_id", "the app's banner ad unit identifier", &S::adsBannerUnitID),
      adUnitID("ads.interstitial_unit_id", "the app's interstitial ad unit identifier", &S::adsInterstitialUnitID),
      choice<Banner>("ads.banner", "what a banner request gets", &S::adsBanner,
                     {{"fill", Banner::Fill}, {"fail", Banner::Fail}}),
      choice<Interstitial>(
          "ads.interstitial", "what an interstitial request gets", &S::adsInterstitial,
          {{"fill", Interstitial::Fill}, {"fail", Interstitial::Fail}, {"fail_present", Interstitial::FailPresent}}),
      number("ads.load_seconds", "how long an advertisement request takes on the clock", &S::adsLoadSeconds, 0, 60,
             "seconds"),
      {"appstore.app_page_url", "an http, https or itms-apps address without query or fragment",
       "the store's app-page address, to which a promoted app's identifier is appended", applyAppPageAddress,
       [](const S& s) -> std::optional<std::string> { return s.appStoreAppPageAddress; }},
  };
  return table;
}

// Names must match exactly, case included. Null means an unknown key, which the caller turns into
// an error.
const Key* findKey(std::string_view name) {
  for (const Key& k : keys()) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// The key "remote.fetch" becomes the prefix followed by REMOTE_FETCH. Dots and low lines both end
// up as low lines, so two keys that differ only in those would share one variable.
std::string variableName(std::string_view key) {
  std::string out = "PENWICK_";
  for (char c : key) {
    out += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Stops at the first bad variable with the earlier ones already written to s; a caller that wants
// all or nothing has to pass a copy. An empty lookup function means that no environment is
// consulted.
std::optional<SettingsError> applyEnvironment(ServiceSettings& s, const EnvironmentLookup& env) {
  if (!env) return std::nullopt;
  for (const Key& k : keys()) {
    std::string var = variableName(k.name);
    auto value = env(var);
    // A variable that is set but empty is still applied: it clears the list of schemes, for
    // instance, but is an error for a number.
    if (!value) continue;
    if (auto msg = k.apply(s, trim(*value))) {
      return SettingsError{0, var, std::string(k.name) + ": " + *msg};
    }
  }
  return std::nullopt;
}

ServiceSettings& current() {
  static ServiceSettings settings = [] {
    ServiceSettings s;
    // The variables go to a copy that is taken over only if all of them fit. One bad variable thus
    // leaves the plain defaults instead of a partly applied mixture.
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
    if (!v) return std::nullopt;
    // Copied at once, because a later change to the environment may invalidate the pointer that
    // getenv returned.
    return std::string(v);
  };
}

SettingsResult parseSettings(std::string_view text, const EnvironmentLookup& env) {
  SettingsResult result;
  int lineNo = 0;
  std::size_t pos = 0;
  // Position equal to size is still a round: text that is empty or ends in a newline gets one last
  // empty line, which is skipped. The step to end + 1 then passes the size and ends the loop.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // A # starts a comment wherever it stands in the line, so a value given in the text cannot
    // contain one.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // This also removes the carriage return of a CRLF line, which the file reader's binary mode
    // leaves in.
    line = trim(line);
    if (line.empty()) continue;
    auto fail = [&](std::string message) {
      // The result keeps what the lines before this one set, so a caller must look at the error
      // before using the settings.
      result.error = SettingsError{lineNo, "settings line " + std::to_string(lineNo), std::move(message)};
      return result;
    };
    // Again the first equals sign: in "remote.values = A=b" the key is "remote.values" and "A=b"
    // is left whole for its parser. A key repeated on a later line is applied again over the
    // first.
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return fail("expected key = value");
    std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    const Key* k = findKey(key);
    if (!k) return fail("unknown key \"" + std::string(key) + "\"");
    if (auto msg = k->apply(result.settings, value)) return fail(std::string(key) + ": " + *msg);
  }
  // Runs after the last line so that variables win, and is not reached when a line failed.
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
  // One byte more than the limit is asked for so that excess shows: a file of exactly 1048576
  // bytes is accepted, and a read that yields 1048577 is refused without loading the rest.
  text.resize(kMaxSize + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter file makes the read fail at its end, which is expected here; gcount tells how many
  // bytes did arrive.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxSize) {
    SettingsResult r;
    r.error = SettingsError{0, path, "settings file too large"};
    return r;
  }
  return parseSettings(text, env);
}

std::string describeSettings() {
  // The help quotes the built-in defaults, not the settings in force, and says "unset" for a key
  // whose printer returns nothing.
  const ServiceSettings defaults;
  std::string out;
  for (const Key& k : keys()) {
    out += "  " + std::string(k.name) + " = " + k.values + "  (default: " + k.print(defaults).value_or("unset") + ")\n";
    out += "      " + std::string(k.help) + "\n";
  }
  return out;
}

// Writes the "key = value" lines that parseSettings takes, leaving out keys that have no value to
// print.
std::string printSettings(const ServiceSettings& settings) {
  std::string out;
  for (const Key& k : keys())
    if (auto value = k.print(settings)) out += std::string(k.name) + " = " + *value + "\n";
  return out;
}

// The reference stays valid for the whole process. Setting and resetting assign to the same
// object, so a caller that keeps the reference sees the new values, and one that needs the old
// ones must copy them.
const ServiceSettings& serviceSettings() { return current(); }

void setServiceSettings(const ServiceSettings& settings) { current() = settings; }

// Reads the environment afresh, so variables changed since the first use count now. As at first
// use, one bad variable means plain defaults.
void resetServiceSettings() {
  ServiceSettings s;
  ServiceSettings withEnv = s;
  if (!applyEnvironment(withEnv, processEnvironment())) s = withEnv;
  current() = s;
}

}  // namespace pw
