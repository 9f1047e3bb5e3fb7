#include "platform/Device/LineInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pw {

std::optional<std::string> LineInput::take() {
  if (std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
    std::string line = buffer_.substr(0, nl);
    buffer_.erase(0, nl + 1);
    return line;
  }
  if (!eof_ || buffer_.empty()) return std::nullopt;
  std::string line;
  line.swap(buffer_);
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
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    eof_ = true;
    return true;
  }
  buffer_.append(chunk, static_cast<std::size_t>(n));
  // A line longer than this is not a command; cut it rather than grow.
  if (buffer_.size() > (1u << 20) && buffer_.find('\n') == std::string::npos) buffer_ += '\n';
  return true;
}

}  // namespace pw
