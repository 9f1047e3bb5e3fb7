/*
 * Feeds command lines to parseCommandLine and checks the three outcomes: a command, no command, or
 * an error. A parsed command is a variant, so show() turns it into one line of text and the table
 * of valid lines can compare plain strings. The table of refused lines compares only a part of
 * each message. The remaining tests cover the length limit and the written form of a Target.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/Device/DeviceCommand.h"

namespace pw {
namespace {

// The index is written even when the command line gave none, so "tap SaveBt" shows as
// "outlet:SaveBt@1" and the default of 1 is checked too.
std::string show(const Target& t) {
  return (t.byTitle ? "title:" : "outlet:") + t.name + "@" + std::to_string(t.index);
}

// A parsed command in one canonical line, for the tables below.
std::string show(const DeviceCommand& command) {
  // The branches must be if constexpr, because a field such as c.target exists only in some
  // command types and the other branches would not compile. The last else prints "quit" for
  // whatever type is left, so a new command type needs its own branch here or it will show as
  // quit.
  std::ostringstream o;
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, cmd::Screen>)
          o << "screen";
        else if constexpr (std::is_same_v<C, cmd::Tap>)
          o << "tap " << show(c.target);
        else if constexpr (std::is_same_v<C, cmd::Focus>)
          o << "focus " << show(c.target);
        else if constexpr (std::is_same_v<C, cmd::Type>)
          o << "type [" << c.text << "]";
        else if constexpr (std::is_same_v<C, cmd::Delete>)
          o << "delete " << c.count;
        else if constexpr (std::is_same_v<C, cmd::Select>)
          o << "select " << c.location << " " << c.length;
        else if constexpr (std::is_same_v<C, cmd::Row>)
          o << "row " << show(c.target) << " " << c.row;
        else if constexpr (std::is_same_v<C, cmd::Item>)
          o << "item " << show(c.target) << " " << c.item;
        else if constexpr (std::is_same_v<C, cmd::Button>)
          o << "button " << show(c.target) << " " << c.row;
        else if constexpr (std::is_same_v<C, cmd::Swipe>)
          o << "swipe " << show(c.target) << " " << static_cast<int>(c.direction);
        else if constexpr (std::is_same_v<C, cmd::Slide>)
          o << "slide " << show(c.target) << " " << c.value;
        else if constexpr (std::is_same_v<C, cmd::Alert>)
          o << "alert [" << c.button << "]";
        else if constexpr (std::is_same_v<C, cmd::Pick>) {
          // Cancelling is a flag apart from the paths. That keeps the bare word cancel, shown as
          // "pick cancel", distinct from a file named "cancel" in quotes, shown as "pick
          // [cancel]".
          o << "pick" << (c.cancel ? " cancel" : "");
          // The brackets mark where each path ends, so the space in "/tmp/b c.txt" does not look
          // like a gap between two paths.
          for (const auto& p : c.paths) o << " [" << p << "]";
        } else if constexpr (std::is_same_v<C, cmd::Colour>)
          o << "colour " << c.hex << " " << c.alpha;
        else if constexpr (std::is_same_v<C, cmd::KeyboardHide>)
          o << "keyboard hide";
        else if constexpr (std::is_same_v<C, cmd::Wait>)
          o << "wait " << c.seconds;
        else if constexpr (std::is_same_v<C, cmd::Background>)
          o << "background";
        else if constexpr (std::is_same_v<C, cmd::Activate>)
          o << "activate";
        else if constexpr (std::is_same_v<C, cmd::Text>)
          o << "text";
        else if constexpr (std::is_same_v<C, cmd::Ls>)
          o << "ls";
        else
          o << "quit";
      },
      command);
  return o.str();
}

TEST(DeviceCommands, ParsesEveryCommand) {
  struct Case {
    const char* line;
    const char* parsed;
  };
  // Quotes decide the kind of target: SaveBt is an outlet, "Save As" a title. An @ inside the
  // quotes belongs to the title and one after them gives the index, so "a@b"@3 is title a@b, index
  // 3. A # after the arguments starts a comment, but the one in #FF0000 does not. Swipe directions
  // show as their enum number, so down is 1.
  const Case cases[] = {
      {"screen", "screen"},
      {"  tap   SaveBt  ", "tap outlet:SaveBt@1"},
      {"tap \"Save As\"", "tap title:Save As@1"},
      {"tap SaveBt@2", "tap outlet:SaveBt@2"},
      {"tap \"a@b\"@3", "tap title:a@b@3"},
      {"focus TextView", "focus outlet:TextView@1"},
      {"type \"line one\\nline \\\"two\\\"\\t\\\\\"", "type [line one\nline \"two\"\t\\]"},
      {"type abc", "type [abc]"},
      {"type \"\"", "type []"},
      {"delete", "delete 1"},
      {"delete 3", "delete 3"},
      {"select 0 5", "select 0 5"},
      {"row FeatureTableview 2", "row outlet:FeatureTableview@1 2"},
      {"item ColorCollection 0", "item outlet:ColorCollection@1 0"},
      {"button \"Files\" 1", "button title:Files@1 1"},
      {"swipe MenuView down", "swipe outlet:MenuView@1 1"},
      {"slide SizeSlider 24.5", "slide outlet:SizeSlider@1 24.5"},
      {"alert \"OK\"", "alert [OK]"},
      {"pick /tmp/a.txt \"/tmp/b c.txt\"", "pick [/tmp/a.txt] [/tmp/b c.txt]"},
      {"pick cancel", "pick cancel"},
      {"pick \"cancel\"", "pick [cancel]"},
      {"colour #0078e5", "colour #0078E5 1"},
      {"colour #FF0000 0.5 # red, half", "colour #FF0000 0.5"},
      {"keyboard hide", "keyboard hide"},
      {"wait 5", "wait 5"},
      {"wait 0.25", "wait 0.25"},
      {"background", "background"},
      {"activate", "activate"},
      {"text", "text"},
      {"ls  # the documents", "ls"},
      {"quit", "quit"},
  };
  for (const Case& c : cases) {
    ParseResult r = parseCommandLine(c.line);
    // A blank line is also ok() but carries no command, so both checks must pass before r.command
    // is dereferenced. The error is read only when this check fails.
    ASSERT_TRUE(r.ok()) << c.line << ": " << *r.error;
    ASSERT_TRUE(r.command) << c.line;
    EXPECT_EQ(show(*r.command), c.parsed) << c.line;
  }
}

TEST(DeviceCommands, BlankAndCommentLinesAreNoCommand) {
  for (const char* line : {"", "   ", "# a comment", "  #tap SaveBt", "\t"}) {
    ParseResult r = parseCommandLine(line);
    EXPECT_TRUE(r.ok()) << line;
    EXPECT_FALSE(r.command) << line;
  }
}

TEST(DeviceCommands, RefusesMalformedLinesWithAReason) {
  struct Case {
    const char* line;
    const char* message;  // part of the error
  };
  // Lower bounds differ by command: delete and @N count from 1, while row and select accept 0. The
  // word nan is refused as a slider value, although common number parsers accept it.
  const Case cases[] = {
      {"jump", "unknown command 'jump'"},
      {"\"screen\"", "unknown command 'screen'"},
      {"screen now", "usage: screen"},
      {"tap", "usage: tap TARGET"},
      {"tap a b", "usage: tap TARGET"},
      {"tap SaveBt@0", "@N with N from 1"},
      {"tap SaveBt@x", "@N with N from 1"},
      {"tap \"Save\"x", "@N with N from 1"},
      {"tap \"Save", "not closed"},
      {"type \"a\\qb\"", "unknown escape '\\q'"},
      {"type ab\"c\"", "a quote must start an argument"},
      {"delete 0", "N must be a whole number from 1"},
      {"delete -2", "N must be a whole number from 1"},
      {"select 1", "usage: select LOCATION LENGTH"},
      {"select -1 2", "LOCATION must be a whole number from 0"},
      {"row Table x", "N must be a whole number from 0"},
      {"swipe View sideways", "'sideways' is not up, down, left or right"},
      {"slide Slider fast", "VALUE must be a number"},
      {"slide Slider nan", "VALUE must be a number"},
      {"pick", "usage: pick"},
      {"colour red", "is not a colour"},
      {"colour #12345", "is not a colour"},
      {"colour #123456 2", "ALPHA must be from 0 to 1"},
      {"keyboard show", "usage: keyboard hide"},
      {"wait -1", "must not be negative"},
      {"wait soon", "SECONDS must be a number"},
  };
  for (const Case& c : cases) {
    ParseResult r = parseCommandLine(c.line);
    ASSERT_FALSE(r.ok()) << c.line;
    EXPECT_NE(r.error->find(c.message), std::string::npos) << c.line << " -> " << *r.error;
    EXPECT_EQ(r.error->find('\n'), std::string::npos) << "one line";
  }
}

TEST(DeviceCommands, TakesLinesUpToTheLimitAndRefusesLongerOnes) {
  // The seven bytes taken off are the six of 'type "' and the closing quote, so the line is
  // exactly as long as asked: for 1048576 it holds 1048569 letters. A length below 7 would wrap
  // around.
  auto typeLine = [](std::size_t bytes) { return "type \"" + std::string(bytes - 7, 'a') + "\""; };
  EXPECT_TRUE(parseCommandLine(typeLine(kMaxCommandLineBytes)).ok());
  // One byte more than the line accepted above, which shows that the limit itself is still
  // allowed.
  ParseResult over = parseCommandLine(typeLine(kMaxCommandLineBytes + 1));
  ASSERT_FALSE(over.ok());
  EXPECT_NE(over.error->find("limit of 1048576 bytes"), std::string::npos) << *over.error;
}

TEST(DeviceCommands, TargetsFromTheirWrittenForm) {
  EXPECT_EQ(Target("SaveBt"), Target::outlet("SaveBt"));
  EXPECT_EQ(Target("\"Save\"@2"), Target::title("Save", 2));
  EXPECT_EQ(Target::title("say \"hi\"", 3).description(), "\"say \\\"hi\\\"\"@3");
  // The description can be read back as the same target, even with a line break in the title.
  EXPECT_EQ(Target(Target::title("a\nb").description()), Target::title("a\nb"));
  // A form that is no target names nothing rather than something else.
  EXPECT_EQ(Target("two words").name, "two words");
  // The constructor has no way to report an error, so it keeps the whole text, space included, as
  // an outlet name.
  EXPECT_FALSE(Target("two words").byTitle);
}

}  // namespace
}  // namespace pw
