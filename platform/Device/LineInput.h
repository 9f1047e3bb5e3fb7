#pragma once
// Command lines from a file descriptor (a script or standard input): the
// bytes as they arrive, cut at newlines. Internal to the device program.

#include <optional>
#include <string>

namespace pw {

// One line of input, or the news that a line was over the device's limit
// (kMaxCommandLineBytes): its bytes are dropped as they arrive, never kept.
struct InputLine {
  std::string text;
  bool tooLong = false;
};

class LineInput {
 public:
  explicit LineInput(int fd) : fd_(fd) {}

  int fd() const { return fd_; }
  // The next whole line that has arrived, without its newline; once the
  // input has ended, what is left of it. None: no whole line yet.
  std::optional<InputLine> take();
  // Reads what the descriptor has, waiting for it when `wait`. True when
  // bytes came or the input ended; false when nothing was there.
  bool read(bool wait);
  // The end of the input was read (lines may still be waiting in take).
  bool ended() const { return eof_; }

 private:
  int fd_;
  std::string buffer_;
  bool dropping_ = false;  // inside a line over the limit, until its newline
  bool eof_ = false;
};

}  // namespace pw
