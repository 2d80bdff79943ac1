// A display proxy that slows one client's X connection: it listens as display :FROM and hands every
// connection on to display :TO, each chunk of bytes from the X server delivered DELAY ms after it
// came (in order; what the client sends goes on at once): the client hears every event and reply
// DELAY ms late, as a busy one would. A window manager started with DISPLAY=:FROM runs as on a slow link or a busy machine,
// while every other client speaks to :TO at full speed.
//
// The delay starts once the proxy is sent SIGUSR1 (so that the window manager starts at its own
// speed: slowed, its thousands of round trips at start would take minutes), and stops at SIGUSR2.
//
// Build:  g++ -std=c++20 -O2 -o slow_proxy slow_proxy.cpp
// Run:    slow_proxy FROM TO DELAY_MS      (ends when killed)
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t slowed = 0;

long long nowMs() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

std::string socketPath(const char* display) { return std::string("/tmp/.X11-unix/X") + display; }

int unixSocket(const std::string& path, bool listening) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (listening) {
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
      close(fd);
      return -1;
    }
  } else if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One direction of a connection: what came from `in`, due on `out` at its time.
struct Chunk {
  long long due = 0;
  std::string bytes;
};
struct Way {
  int in = -1;
  int out = -1;
  std::deque<Chunk> queue;
  bool closed = false;  // `in` ended: `out` is shut once the queue is empty
  bool fromServer = false;
};
struct Link {
  Way up;    // client to server
  Way down;  // server to client
  bool done = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FROM TO DELAY_MS\n", argv[0]);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGUSR1, [](int) { slowed = 1; });
  signal(SIGUSR2, [](int) { slowed = 0; });
  const std::string from = socketPath(argv[1]);
  const std::string to = socketPath(argv[2]);
  const long long delay = std::atoll(argv[3]);
  const int listener = unixSocket(from, true);
  if (listener < 0) {
    std::perror(from.c_str());
    return 1;
  }
  std::vector<std::unique_ptr<Link>> links;
  char buffer[65536];
  for (;;) {
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    std::vector<Way*> ways;
    long long next = -1;
    for (auto& link : links) {
      for (Way* way : {&link->up, &link->down}) {
        if (!way->closed) {
          fds.push_back({way->in, POLLIN, 0});
          ways.push_back(way);
        }
        if (!way->queue.empty() && (next < 0 || way->queue.front().due < next)) next = way->queue.front().due;
      }
    }
    const int timeout = next < 0 ? -1 : static_cast<int>(std::max(0LL, next - nowMs()));
    poll(fds.data(), fds.size(), timeout);
    if ((fds[0].revents & POLLIN) != 0) {
      const int client = accept(listener, nullptr, nullptr);
      const int server = client >= 0 ? unixSocket(to, false) : -1;
      if (server >= 0) {
        auto link = std::make_unique<Link>();
        link->up.in = client;
        link->up.out = server;
        link->down.in = server;
        link->down.out = client;
        link->down.fromServer = true;
        links.push_back(std::move(link));
      } else if (client >= 0) {
        close(client);
      }
    }
    for (std::size_t i = 0; i < ways.size(); ++i) {
      if ((fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = read(ways[i]->in, buffer, sizeof buffer);
      if (n <= 0) {
        ways[i]->closed = true;
      } else {
        ways[i]->queue.push_back({nowMs() + (slowed != 0 && ways[i]->fromServer ? delay : 0), std::string(buffer, static_cast<std::size_t>(n))});
      }
    }
    const long long now = nowMs();
    for (auto& link : links) {
      for (Way* way : {&link->up, &link->down}) {
        while (!way->queue.empty() && way->queue.front().due <= now) {
          const std::string& bytes = way->queue.front().bytes;
          std::size_t sent = 0;
          while (sent < bytes.size()) {
            const ssize_t n = write(way->out, bytes.data() + sent, bytes.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
          }
          way->queue.pop_front();
        }
        if (way->closed && way->queue.empty()) link->done = true;
      }
    }
    for (auto it = links.begin(); it != links.end();) {
      if ((*it)->done && (*it)->up.queue.empty() && (*it)->down.queue.empty()) {
        close((*it)->up.in);
        close((*it)->up.out);
        it = links.erase(it);
      } else {
        ++it;
      }
    }
  }
}
