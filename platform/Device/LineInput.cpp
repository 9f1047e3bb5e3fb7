/*
 * Gathers raw bytes in a buffer with read and cuts them into lines with take. One read may bring
 * several lines or only a piece of one, so take is called until it gives none.
 */
#include "platform/Device/LineInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Device/DeviceCommand.h"

namespace pw {

std::optional<InputLine> LineInput::take() {
  if (std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
    InputLine line;
    line.tooLong = dropping_;
    if (!dropping_) line.text = buffer_.substr(0, nl);
    dropping_ = false;
    buffer_.erase(0, nl + 1);
    return line;
  }
  // Text without a newline is handed out only after the end: "a\nb" gives "a" at once, "b" once
  // eof_ is set. Testing dropping_ too reports an over-long last line whose bytes are already
  // gone.
  if (!eof_ || (buffer_.empty() && !dropping_)) return std::nullopt;
  InputLine line;
  line.tooLong = dropping_;
  if (!dropping_) line.text.swap(buffer_);
  buffer_.clear();
  dropping_ = false;
  return line;
}

bool LineInput::read(bool wait) {
  if (eof_) return true;
  if (!wait) {
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, 0);
    if (r < 0 && errno == EINTR) return false;
    if (r == 0) return false;
  }
  char chunk[4096];
  ssize_t n = ::read(fd_, chunk, sizeof chunk);
  // Neither errno means the end, so eof_ stays false and a later call can try again.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    eof_ = true;
    return true;
  }
  buffer_.append(chunk, static_cast<std::size_t>(n));
  // A line over the limit is not kept: what came of it goes, up to its newline.
  if (buffer_.size() > kMaxCommandLineBytes && buffer_.find('\n') == std::string::npos) {
    dropping_ = true;
    buffer_.clear();
  }
  return true;
}

}  // namespace pw
