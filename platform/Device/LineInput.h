#pragma once
// Command lines from a file descriptor (a script or standard input): the
// bytes as they arrive, cut at newlines. Internal to the device program.

#include <optional>
#include <string>

namespace pw {

class LineInput {
 public:
  explicit LineInput(int fd) : fd_(fd) {}

  int fd() const { return fd_; }
  // The next whole line that has arrived, without its newline; once the
  // input has ended, what is left of it. None: no whole line yet.
  std::optional<std::string> take();
  // Reads what the descriptor has, waiting for it when `wait`. True when
  // bytes came or the input ended; false when nothing was there.
  bool read(bool wait);
  // The end of the input was read (lines may still be waiting in take).
  bool ended() const { return eof_; }

 private:
  int fd_;
  std::string buffer_;
  bool eof_ = false;
};

}  // namespace pw
