#pragma once
// A FIFO for tests of reads that must never open one, and a watch that tells
// whether anything opened it for reading. While the test runs, a thread keeps
// trying to open the FIFO's writing end without blocking, which succeeds only
// while a reader has it open; when it does, it notes it and closes at once,
// so a reader that blocked in open gets end of file instead of hanging.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace pw::test {

class FifoWatch {
 public:
  // Makes the FIFO at `path` (made() tells whether that worked).
  explicit FifoWatch(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) thread_ = std::thread([this] { watch(); });
  }
  ~FifoWatch() { stop(); }
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;

  bool made() const { return made_; }
  // Whether a reader had the FIFO open at any time so far.
  bool opened() const { return opened_; }

 private:
  void watch() {
    while (!stop_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        // The name may meanwhile stand for something else (a file written
        // in its place): only the FIFO counts.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) opened_ = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::string path_;
  bool made_ = false;
  std::atomic<bool> opened_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace pw::test
