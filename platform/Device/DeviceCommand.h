#pragma once
// The device's command language: one command a line, words separated by
// blanks, arguments with blanks in double quotes (escapes \n, \t, \" and \\),
// `#` outside quotes starting a comment.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pw {

// One word of a command line. A quoted word keeps what followed its closing
// quote up to the next blank in `suffix` ("Save"@2 -> text Save, suffix @2).
struct CommandWord {
  std::string text;
  bool quoted = false;
  std::string suffix;
  friend bool operator==(const CommandWord&, const CommandWord&) = default;
};

struct TokenizeResult {
  std::vector<CommandWord> words;
  std::optional<std::string> error;
};

TokenizeResult tokenizeCommandLine(std::string_view line);

// The longest command line the device takes, in bytes, its newline not
// counted. A longer line is refused whole: nothing of it runs.
inline constexpr std::size_t kMaxCommandLineBytes = std::size_t{1} << 20;

// The reason given for a line over the limit.
std::string commandLineTooLongReason();

// UTF-8 text as a quoted word of the command language, escapes included.
std::string quotedWord(std::string_view text);

// What a command names: an outlet of the top screen, or a text matched
// against visible titles, labels and rows; `index` picks the N-th match
// (from 1).
struct Target {
  std::string name;
  bool byTitle = false;
  int index = 1;

  Target() = default;
  // The command-line form: `SaveBt`, `"Save"` (quotes included), `SaveBt@2`,
  // `"Save"@2`. A form that does not parse gives an outlet name that matches
  // nothing.
  Target(const char* form);         // NOLINT: implicit, for h.tap("SaveBt")
  Target(const std::string& form);  // NOLINT
  static Target outlet(std::string name, int index = 1);
  static Target title(std::string text, int index = 1);

  // `SaveBt`, `"Save"`, `"Save"@2`.
  std::string description() const;
  friend bool operator==(const Target&, const Target&) = default;
};

// Parses a TARGET word; nullopt + reason when it is not one.
std::optional<Target> parseTarget(const CommandWord& word, std::string* error = nullptr);

enum class SwipeDirection { up, down, left, right };

namespace cmd {
struct Screen {};
struct Tap {
  Target target;
};
struct Focus {
  Target target;
};
struct Type {
  std::string text;
};
struct Delete {
  int count = 1;
};
struct Select {
  long long location = 0;
  long long length = 0;
};
struct Row {
  Target target;
  long long row = 0;
};
struct Item {
  Target target;
  long long item = 0;
};
struct Button {
  Target target;
  long long row = 0;
};
struct Swipe {
  Target target;
  SwipeDirection direction = SwipeDirection::left;
};
struct Slide {
  Target target;
  double value = 0;
};
struct Alert {
  std::string button;
};
struct Pick {
  std::vector<std::string> paths;
  bool cancel = false;
};
struct Colour {
  std::string hex;
  double alpha = 1.0;
};  // hex: "#RRGGBB", upper-cased
struct KeyboardHide {};
struct Wait {
  double seconds = 0;
};
struct Background {};
struct Activate {};
struct Text {};
struct Ls {};
struct Shot {
  std::string path;
};
struct Quit {};
}  // namespace cmd

using DeviceCommand =
    std::variant<cmd::Screen, cmd::Tap, cmd::Focus, cmd::Type, cmd::Delete, cmd::Select, cmd::Row, cmd::Item,
                 cmd::Button, cmd::Swipe, cmd::Slide, cmd::Alert, cmd::Pick, cmd::Colour, cmd::KeyboardHide, cmd::Wait,
                 cmd::Background, cmd::Activate, cmd::Text, cmd::Ls, cmd::Shot, cmd::Quit>;

struct ParseResult {
  std::optional<DeviceCommand> command;  // none for a blank or comment line
  std::optional<std::string> error;      // one line
  bool ok() const { return !error; }
};

ParseResult parseCommandLine(std::string_view line);

}  // namespace pw
