// Commands a trial's X watcher reads from standard input, a line each, while it waits on its
// connection to the X server too.
#pragma once

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <optional>
#include <string>

namespace {

class CommandLines {
 public:
  // The next whole line read, without its end, where one has come.
  std::optional<std::string> next() {
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
  }
  // Whether more may come (standard input has not ended).
  bool open() const { return open_; }
  // Waits up to `ms` for news on the connection and, where `reading`, for standard input, and
  // takes in what standard input gives. False where the connection has broken.
  bool wait(xcb_connection_t* c, bool reading, int ms) {
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {0, POLLIN, 0}};
    const nfds_t n = reading && open_ ? 2 : 1;
    ::poll(fds, n, ms);
    if (xcb_connection_has_error(c) != 0) return false;
    if (n == 2 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      char buffer[4096];
      const ssize_t got = ::read(0, buffer, sizeof buffer);
      if (got <= 0) {
        open_ = false;
      } else {
        pending_.append(buffer, static_cast<std::size_t>(got));
      }
    }
    return true;
  }

 private:
  std::string pending_;
  bool open_ = true;
};

}  // namespace
