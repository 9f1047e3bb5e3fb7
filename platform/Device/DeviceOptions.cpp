/*
 * Turns the argument list into a DeviceOptionsResult in one pass from left to right, and builds
 * the --help text. Flags and the script name are settled first; what is left is split into name
 * and value, looked up in the list of known names, and checked by its own branch before it is
 * stored. The first bad argument ends the pass with a one-line error, so a caller looks at ok()
 * before using the options. A repeated option overwrites its earlier value, while a second script
 * is an error.
 */
#include "platform/Device/DeviceOptions.h"

#include <cctype>
#include <string_view>

#include "platform/Settings/ServiceSettings.h"

namespace pw {

namespace {

// An empty part counts as not digits, which is how checkVersion refuses "17." and "16..4". The
// cast is needed because std::isdigit is undefined for negative char values, which bytes of UTF-8
// text can be.
bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "17", "16.4", "12.4.1": one to three dot-separated numbers, major 12 or more.
std::optional<std::string> checkVersion(const std::string& v) {
  std::size_t start = 0;
  int parts = 0;
  while (true) {
    // For "16.4" the first pass takes "16" before the dot at 2 and restarts at 3; the second finds
    // no dot, takes "4" and leaves the loop.
    std::size_t dot = v.find('.', start);
    std::string_view part =
        std::string_view(v).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // The count rises last, after the part has proved to be one to four digits; a fourth part
    // makes it 4 and fails. The limit of four digits also keeps the number below within an int.
    if (!isDigits(part) || part.size() > 4 || ++parts > 3)
      return "--os: '" + v + "' is not a version such as 17 or 16.4";
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // std::stoi stops at the first dot, so it reads the major number alone: "11.4" gives 11 and is
  // refused, "12.0" passes. The loop has already made sure that digits come first, so it does not
  // throw.
  if (std::stoi(v) < 12) return "--os: the device runs version 12 or later, not " + v;
  return std::nullopt;
}

// Locale identifiers in the platform's form or an environment form:
// letters, digits, '_', '-', '.', '@', '='.
bool plausibleLocale(const std::string& id) {
  // This checks the shape and not whether such a locale exists: "xx_YY" passes, "en US" fails on
  // the blank.
  if (id.empty() || id.size() > 100) return false;
  for (char c : id) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '-' && c != '.' && c != '@' && c != '=') return false;
  }
  return true;
}

}  // namespace

DeviceOptionsResult parseDeviceOptions(const std::vector<std::string>& args) {
  DeviceOptionsResult r;
  DeviceOptions& o = r.options;
  // Returns a copy of r, so a failed result still carries the options stored before the error.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as a script name, and after "--" so does anything
    // that starts with a dash.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      if (o.script) return fail("one script at most: '" + *o.script + "' and '" + arg + "'");
      o.script = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after the help flag, so a bad argument later in the list still gives an
      // error.
      o.help = true;
      continue;
    }
    if (arg == "--stop-on-splash") {
      o.config.stopOnSplash = true;
      continue;
    }
    if (arg == "--window") {
      o.window = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // The split is at the first '=', so "--home=a=b" gives the value "a=b". An argument with a
    // single dash is not split.
    if (std::size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    static const char* const kWithValue[] = {"--home",      "--device", "--os",       "--locale",
                                             "--time-zone", "--clock",  "--settings", "--shots"};
    bool known = false;
    for (const char* k : kWithValue) known = known || name == k;
    // Flags handled above are not in the list, so "--window=1" ends here as unknown. Testing the
    // name before fetching a value means an unknown option at the end is not reported as lacking
    // one.
    if (!known) return fail("unknown option '" + arg + "'");
    // The optional tells "--home=" (an empty value, left to the branch below) from "--home" (no
    // value yet). The next argument is taken as it stands, even with a leading dash, and ++i keeps
    // the loop from reading it again.
    if (!value) {
      if (i + 1 >= args.size()) return fail(name + " needs a value");
      value = args[++i];
    }
    const std::string& v = *value;
    if (name == "--home") {
      if (v.empty()) return fail("--home needs a directory");
      o.config.home = v;
    } else if (name == "--device") {
      if (v != "small" && v != "phone" && v != "pad")
        return fail("--device: '" + v + "' is not one of small, phone, pad");
      o.config.device = v;
    } else if (name == "--os") {
      if (auto e = checkVersion(v)) return fail(*e);
      o.config.os = v;
    } else if (name == "--locale") {
      if (!plausibleLocale(v)) return fail("--locale: '" + v + "' is not a locale identifier");
      o.config.locale = v;
    } else if (name == "--time-zone") {
      if (v.empty()) return fail("--time-zone needs a zone name");
      o.config.timeZone = v;  // checked against the zone database when applied
    } else if (name == "--clock") {
      if (v != "virtual" && v != "real") return fail("--clock: '" + v + "' is not virtual or real");
      o.config.clock = v == "real" ? ClockMode::Real : ClockMode::Virtual;
      // The mode alone cannot show whether the user chose it, since virtual is also the default;
      // the flag keeps the two cases apart.
      o.clockGiven = true;
    } else if (name == "--settings") {
      if (v.empty()) return fail("--settings needs a file");
      o.config.settingsFile = v;
    } else if (name == "--shots") {
      if (v.empty()) return fail("--shots needs a folder");
      o.shotsDir = v;
    }
  }
  return r;
}

std::string deviceUsage() {
  // In a raw string the backslashes of \n and \t reach the reader as typed. A closing parenthesis
  // directly followed by a double quote would end the text early, so keep that pair out of it.
  return R"(Usage: penwick [options] [SCRIPT]

Starts the app on a simulated device and reads commands from SCRIPT, or from
standard input (with a prompt when that is a terminal).

Options:
  --home DIR              the app container (default: the user's data
                          directory, under penwick/); documents live in
                          DIR/Documents
  --device small|phone|pad
                          the device class (default phone)
  --os VERSION            the system version (default 17; 12 runs without
                          scenes; below 14 there is no system colour picker)
  --locale ID             the device's locale (default: from the environment)
  --time-zone ID          the device's time zone (default: from the environment)
  --clock virtual|real    virtual time moves only with `wait` (default: real
                          when interactive or with --window, virtual for a
                          script)
  --settings FILE         settings of the platform services (key = value lines)
  --stop-on-splash        on the virtual clock, end the launch on the splash
                          screen instead of letting the clock run through it
  --shots DIR             after the launch and after each command that
                          changed the screen, a picture of it in DIR
                          (0001.png, 0002.png, ...; DIR is made if missing)
  --window                the screen in a desktop window: a click is a touch,
                          a drag a swipe (or a slider's drag), the wheel
                          scrolls, the keyboard types into the focused text;
                          commands still come from SCRIPT or standard input,
                          and closing the window quits
  --help                  this text

Commands (one a line; arguments with blanks in double quotes, with \n, \t, \"
and \\ escapes; # starts a comment):
  screen                  the screen on top and anything presented over it
  tap TARGET              a touch on a visible view
  focus TARGET            a tap into a text field or text view
  type "TEXT"             typing at the selection of the focused text
  delete [N]              backspace N times (default 1)
  select LOCATION LENGTH  select a range (UTF-16 units) of the focused text
                          view, or of the document's text view
  row TARGET N            a tap on row N of a table view
  item TARGET N           a tap on item N of a collection view
  button TARGET N         the button of row N of a table view
  swipe TARGET up|down|left|right
  slide TARGET VALUE      a slider moved to VALUE
  alert "Button"          a tap on a button of the alert on screen
  pick PATH... | pick cancel
                          the answer of the document picker on screen
  colour #RRGGBB [ALPHA]  the colour picker on screen chooses a colour
  keyboard hide           the keyboard goes down
  wait SECONDS            lets the clock run (virtual: advances it)
  background, activate    the app goes to the background, becomes active
  text                    the document's text with its attribute runs
  ls                      the entries of Documents with their sizes
  shot PATH               a PNG picture of the screen (points x 2)
  quit

TARGET: an outlet name of the top screen (SaveBt), a "Title" matched against
visible titles, labels and rows, or TARGET@N for the N-th match (from 1).
Rows and items count from 0.

Lines the app writes to the debug console appear as "| <line>"; everything
else the device prints has no prefix. A failing command prints one line with
its reason and, in a script, ends the run with exit status 1.

Settings (key = value lines in the --settings file; each key can also be set
by the variable PENWICK_<KEY>, upper-cased, dots as underscores):
)" + describeSettings();
}

}  // namespace pw
