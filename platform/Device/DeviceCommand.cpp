/*
 * Turns a line of text into one typed command in two stages: the tokenizer splits it into words
 * and undoes the quoting, then the parser matches the first word against the verbs and checks the
 * arguments. A problem at either stage comes back as a one-line reason in the result. Target words
 * have a parser of their own, which the string constructors of Target use as well. The quoting
 * functions go the other way, from values to command text. Nothing is kept between calls.
 */
#include "platform/Device/DeviceCommand.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace pw {

namespace {

// A fixed set instead of std::isspace: it does not depend on the locale and is well defined for
// the negative char values that UTF-8 bytes can have.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// from_chars stops at the first character that does not fit, so the end is compared too: "12x"
// fails although 12 was read, and `out` may then already be overwritten. A value too large for Int
// fails through `ec`. A leading '-' is accepted, a '+' or a blank is not.
template <class Int>
bool parseInt(const std::string& s, Int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Whole-string match as in parseInt; exponents are accepted, so "1e3" is 1000. from_chars also
// reads "inf" and "nan", which the finite test refuses, so callers' range checks never meet a NaN.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty() || s[0] == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

// On an error the words read so far stay in the result, so callers must look at `error` first. In
// `colour #0078E5` the '#' word is neither first nor alone and stays an argument; in `colour # x`
// it ends the line after one word.
TokenizeResult tokenizeCommandLine(std::string_view line) {
  TokenizeResult r;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && isBlank(line[i])) ++i;
    if (i >= n) break;
    // A comment: '#' as the line's first word, or a '#' word of its own.
    if (line[i] == '#' && (r.words.empty() || i + 1 >= n || isBlank(line[i + 1]))) break;
    CommandWord w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          w.text += c;
          continue;
        }
        // A backslash as the line's last character leaves `closed` false, so it is reported as an
        // unclosed quote.
        if (i >= n) break;
        char e = line[i++];
        switch (e) {
          case 'n': w.text += '\n'; break;
          case 't': w.text += '\t'; break;
          case '"': w.text += '"'; break;
          case '\\': w.text += '\\'; break;
          default: r.error = std::string("unknown escape '\\") + e + "' in a quoted argument"; return r;
        }
      }
      if (!closed) {
        r.error = "a quoted argument is not closed";
        return r;
      }
      // Whatever touches the closing quote is only collected here; whether it means anything is up
      // to the command, as with the @2 of `"Save"@2`.
      while (i < n && !isBlank(line[i])) {
        if (line[i] == '"') {
          r.error = "a quote must start an argument";
          return r;
        }
        w.suffix += line[i++];
      }
    } else {
      while (i < n && !isBlank(line[i])) {
        if (line[i] == '"') {
          r.error = "a quote must start an argument";
          return r;
        }
        w.text += line[i++];
      }
    }
    r.words.push_back(std::move(w));
  }
  return r;
}

// ---- targets ------------------------------------------------------------------

Target Target::outlet(std::string name, int index) {
  Target t;
  t.name = std::move(name);
  t.index = index;
  return t;
}

Target Target::title(std::string text, int index) {
  Target t;
  t.name = std::move(text);
  t.byTitle = true;
  t.index = index;
  return t;
}

// Only a form that is exactly one word is parsed. `Save Bt` makes two words, so the whole string
// becomes the name.
Target::Target(const std::string& form) {
  TokenizeResult tr = tokenizeCommandLine(form);
  if (!tr.error && tr.words.size() == 1)
    if (auto t = parseTarget(tr.words[0])) {
      *this = *t;
      return;
    }
  name = form;  // matches no outlet: the command fails naming it
}

// Null is turned into an empty form first, because a std::string must not be built from a null
// pointer.
Target::Target(const char* form) : Target(std::string(form ? form : "")) {}

// The four escapes mirror those the tokenizer undoes, so tokenizing the result gives the text
// back. A new escape has to be added in both places.
std::string quotedWord(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

// An index of 1 is left out because parseTarget assumes it when there is no @N.
std::string Target::description() const {
  std::string out;
  out = byTitle ? quotedWord(name) : name;
  if (index != 1) out += "@" + std::to_string(index);
  return out;
}

// An unquoted word is split at its last '@': `a@b@2` is the outlet `a@b`, index 2. In a quoted
// word an '@' inside the quotes belongs to the title and only the suffix is read as the index.
std::optional<Target> parseTarget(const CommandWord& word, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Target> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string name = word.text;
  std::string at = word.suffix;
  if (!word.quoted) {
    std::size_t pos = name.rfind('@');
    if (pos != std::string::npos) {
      at = name.substr(pos);
      name.erase(pos);
    }
  }
  int index = 1;
  if (!at.empty()) {
    // Refuses `@`, `@0` and `@2x`, and also a suffix without '@', as in `"Save"x`.
    if (at[0] != '@' || !parseInt(at.substr(1), index) || index < 1)
      return fail("'" + at + "' after a target must be @N with N from 1");
  }
  // Reached by `""` and by a bare `@2`, whose name is empty once the index is cut off.
  if (name.empty()) return fail("an empty target");
  return word.quoted ? Target::title(name, index) : Target::outlet(name, index);
}

// ---- commands -------------------------------------------------------------------

std::string commandLineTooLongReason() {
  return "the line is longer than the device's limit of " + std::to_string(kMaxCommandLineBytes) +
         " bytes (1 MiB); nothing of it ran";
}

ParseResult parseCommandLine(std::string_view line) {
  ParseResult r;
  if (line.size() > kMaxCommandLineBytes) {
    r.error = commandLineTooLongReason();
    return r;
  }
  TokenizeResult tr = tokenizeCommandLine(line);
  if (tr.error) {
    r.error = *tr.error;
    return r;
  }
  const std::vector<CommandWord>& w = tr.words;
  // Neither a command nor an error: this is how a blank or comment line is reported.
  if (w.empty()) return r;
  // A quoted first word gives an empty verb, which matches nothing below, so `"tap"` ends as an
  // unknown command.
  const std::string verb = w[0].quoted ? std::string() : w[0].text;
  const std::size_t argc = w.size() - 1;
  auto fail = [&](const std::string& why) {
    r.error = verb + ": " + why;
    return r;
  };
  auto done = [&](DeviceCommand c) {
    r.command = std::move(c);
    return r;
  };
  // The helpers that return bool leave their reason in `r.error`, so a caller only has to return
  // `r` when one is false.
  auto arity = [&](std::size_t lo, std::size_t hi, const char* usage) -> bool {
    if (argc >= lo && argc <= hi) return true;
    r.error = verb + ": usage: " + verb + (usage[0] ? " " : "") + usage;
    return false;
  };
  auto target = [&](std::size_t i, Target& out) -> bool {
    std::string why;
    auto t = parseTarget(w[i], &why);
    if (!t) {
      r.error = verb + ": " + why;
      return false;
    }
    out = *t;
    return true;
  };
  auto count = [&](std::size_t i, long long& out, long long min, const char* what) -> bool {
    if (!w[i].quoted && w[i].suffix.empty() && parseInt(w[i].text, out) && out >= min) return true;
    r.error = verb + ": " + what + " must be a whole number from " + std::to_string(min) + ", not '" + w[i].text + "'";
    return false;
  };
  auto number = [&](std::size_t i, double& out, const char* what) -> bool {
    if (!w[i].quoted && parseDouble(w[i].text, out)) return true;
    r.error = verb + ": " + what + " must be a number, not '" + w[i].text + "'";
    return false;
  };

  if (verb == "screen" || verb == "text" || verb == "ls" || verb == "quit" || verb == "background" ||
      verb == "activate") {
    if (!arity(0, 0, "")) return r;
    if (verb == "screen") return done(cmd::Screen{});
    if (verb == "text") return done(cmd::Text{});
    if (verb == "ls") return done(cmd::Ls{});
    if (verb == "quit") return done(cmd::Quit{});
    if (verb == "background") return done(cmd::Background{});
    return done(cmd::Activate{});
  }
  if (verb == "tap" || verb == "focus") {
    Target t;
    // The arity test must come first: `target` indexes the word list without checking it, and ||
    // stops before that when the word is absent.
    if (!arity(1, 1, "TARGET") || !target(1, t)) return r;
    if (verb == "tap") return done(cmd::Tap{t});
    return done(cmd::Focus{t});
  }
  if (verb == "type") {
    if (!arity(1, 1, "\"TEXT\"")) return r;
    if (!w[1].suffix.empty()) return fail("text after the closing quote");
    return done(cmd::Type{w[1].text});
  }
  if (verb == "delete") {
    if (!arity(0, 1, "[N]")) return r;
    long long n = 1;
    if (argc == 1 && !count(1, n, 1, "N")) return r;
    // Keeps the cast to int below within range.
    if (n > 1000000) return fail("N must be at most 1000000");
    return done(cmd::Delete{static_cast<int>(n)});
  }
  if (verb == "select") {
    cmd::Select s;
    if (!arity(2, 2, "LOCATION LENGTH") || !count(1, s.location, 0, "LOCATION") || !count(2, s.length, 0, "LENGTH"))
      return r;
    return done(s);
  }
  if (verb == "row" || verb == "item" || verb == "button") {
    Target t;
    long long n = 0;
    if (!arity(2, 2, "TARGET N") || !target(1, t) || !count(2, n, 0, "N")) return r;
    if (verb == "row") return done(cmd::Row{t, n});
    if (verb == "item") return done(cmd::Item{t, n});
    return done(cmd::Button{t, n});
  }
  if (verb == "swipe") {
    cmd::Swipe s;
    if (!arity(2, 2, "TARGET up|down|left|right") || !target(1, s.target)) return r;
    const std::string& d = w[2].text;
    if (d == "up")
      s.direction = SwipeDirection::up;
    else if (d == "down")
      s.direction = SwipeDirection::down;
    else if (d == "left")
      s.direction = SwipeDirection::left;
    else if (d == "right")
      s.direction = SwipeDirection::right;
    else
      return fail("'" + d + "' is not up, down, left or right");
    return done(s);
  }
  if (verb == "slide") {
    cmd::Slide s;
    if (!arity(2, 2, "TARGET VALUE") || !target(1, s.target) || !number(2, s.value, "VALUE")) return r;
    return done(s);
  }
  if (verb == "alert") {
    if (!arity(1, 1, "\"Button\"")) return r;
    return done(cmd::Alert{w[1].text});
  }
  if (verb == "pick") {
    if (argc == 0) return fail("usage: pick PATH... | pick cancel");
    cmd::Pick p;
    // Only the bare word cancels; `pick "cancel"` picks a file of that name.
    if (argc == 1 && !w[1].quoted && w[1].text == "cancel") {
      p.cancel = true;
      return done(p);
    }
    for (std::size_t i = 1; i < w.size(); ++i) p.paths.push_back(w[i].text);
    return done(p);
  }
  if (verb == "colour") {
    if (!arity(1, 2, "#RRGGBB [ALPHA]")) return r;
    const std::string& hex = w[1].text;
    bool ok = hex.size() == 7 && hex[0] == '#';
    // The cast matters: isxdigit is undefined for negative char values.
    for (std::size_t i = 1; ok && i < hex.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(hex[i])) != 0;
    if (!ok) return fail("'" + hex + "' is not a colour such as #0078E5");
    cmd::Colour c;
    for (char ch : hex) c.hex += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (argc == 2 && (!number(2, c.alpha, "ALPHA"))) return r;
    if (c.alpha < 0 || c.alpha > 1) return fail("ALPHA must be from 0 to 1");
    return done(c);
  }
  if (verb == "keyboard") {
    if (argc != 1 || w[1].quoted || w[1].text != "hide") return fail("usage: keyboard hide");
    return done(cmd::KeyboardHide{});
  }
  if (verb == "shot") {
    if (!arity(1, 1, "PATH")) return r;
    if (w[1].text.empty()) return fail("PATH must not be empty");
    // Joins the two parts of a word such as `"my shots/"a.png` into one path.
    return done(cmd::Shot{w[1].text + w[1].suffix});
  }
  if (verb == "wait") {
    cmd::Wait c;
    if (!arity(1, 1, "SECONDS") || !number(1, c.seconds, "SECONDS")) return r;
    if (c.seconds < 0) return fail("SECONDS must not be negative");
    if (c.seconds > 1e7) return fail("SECONDS must be at most 10000000");
    return done(c);
  }
  r.error = "unknown command '" + w[0].text + "'";
  return r;
}

}  // namespace pw
