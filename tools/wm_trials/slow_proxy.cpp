// A display proxy that slows one client's X connection: it listens as display :FROM and hands every
// connection on to display :TO, each chunk of bytes from the X server delivered DELAY ms after it
// came (in order; what the client sends goes on at once): the client hears every event and reply
// DELAY ms late, as a busy one would. A window manager started with DISPLAY=:FROM runs as on a slow link or a busy machine,
// while every other client speaks to :TO at full speed.
//
// The delay starts once the proxy is sent SIGUSR1 (so that the window manager starts at its own
// speed: slowed, its thousands of round trips at start would take minutes), and stops at SIGUSR2.
//
// With LOG, it writes there what tells how the client handles the keyboard's focus: its requests
// that map, unmap or reparent a window, move the focus, grab or let go of the pointer or keyboard,
// or send an event (SetInputFocus with its time, SendEvent with a client message's type and first
// two values), as they reach the proxy; and the key, button, focus, map request and client message
// events handed to it, as they reach the proxy and when they are due. Times in ms of the system's
// monotonic clock (the key watch's log gives its start on that clock), "cN" the Nth connection.
//
// Build:  g++ -std=c++20 -O2 -o slow_proxy slow_proxy.cpp
// Run:    slow_proxy FROM TO DELAY_MS [LOG]      (ends when killed)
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
  int link = 0;          // the connection's number, for the log
  bool setUp = false;    // the connection's setup message is through
  std::string unread;    // bytes of a message not whole yet, for the log
};
struct Link {
  Way up;    // client to server
  Way down;  // server to client
  bool done = false;
};

FILE* logFile = nullptr;

uint32_t u32(const std::string& b, std::size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t u16(const std::string& b, std::size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// Logs the requests and events of `bytes`, which came on the way and are due at `due` (the
// client's byte order, as the server's; a client of this machine's).
void logMessages(Way& way, const std::string& bytes, long long due) {
  way.unread += bytes;
  std::string& b = way.unread;
  for (;;) {
    std::size_t size;
    if (!way.setUp) {
      // The client's setup request, and the server's answer.
      if (b.size() < (way.fromServer ? 8U : 12U)) return;
      size = way.fromServer ? 8 + 4 * std::size_t{u16(b, 6)}
                            : 12 + ((u16(b, 6) + 3U) & ~3U) + ((u16(b, 8) + 3U) & ~3U);
      if (b.size() < size) return;
      way.setUp = true;
      b.erase(0, size);
      continue;
    }
    const long long now = nowMs();
    if (!way.fromServer) {
      if (b.size() < 4) return;
      size = 4 * std::size_t{u16(b, 2)};
      if (size == 0) {  // BIG-REQUESTS
        if (b.size() < 8) return;
        size = 4 * std::size_t{u32(b, 4)};
      }
      if (b.size() < size) return;
      const auto w = [&](std::size_t at) { return static_cast<unsigned>(u32(b, at)); };
      switch (static_cast<uint8_t>(b[0])) {
        case 7: std::fprintf(logFile, "%lld c%d ReparentWindow 0x%x into 0x%x\n", now, way.link, w(4), w(8)); break;
        case 8: std::fprintf(logFile, "%lld c%d MapWindow 0x%x\n", now, way.link, w(4)); break;
        case 10: std::fprintf(logFile, "%lld c%d UnmapWindow 0x%x\n", now, way.link, w(4)); break;
        case 25:
          std::fprintf(logFile, "%lld c%d SendEvent to 0x%x type %d window 0x%x values %u %u %u\n", now, way.link, w(4),
                       b[12] & 0x7f, w(16), w(20), w(24), w(28));
          break;
        case 26: std::fprintf(logFile, "%lld c%d GrabPointer 0x%x time %u\n", now, way.link, w(4), w(16)); break;
        case 27: std::fprintf(logFile, "%lld c%d UngrabPointer time %u\n", now, way.link, w(4)); break;
        case 31: std::fprintf(logFile, "%lld c%d GrabKeyboard 0x%x time %u\n", now, way.link, w(4), w(8)); break;
        case 32: std::fprintf(logFile, "%lld c%d UngrabKeyboard time %u\n", now, way.link, w(4)); break;
        case 35: std::fprintf(logFile, "%lld c%d AllowEvents mode %d time %u\n", now, way.link, b[1], w(4)); break;
        case 42:
          std::fprintf(logFile, "%lld c%d SetInputFocus 0x%x time %u revert %d\n", now, way.link, w(4), w(8), b[1]);
          break;
        default: break;
      }
    } else {
      if (b.size() < 32) return;
      const int type = b[0] & 0x7f;
      size = 32 + (type == 1 || type == 35 ? 4 * std::size_t{u32(b, 4)} : 0);  // replies, generic events
      if (b.size() < size) return;
      const auto w = [&](std::size_t at) { return static_cast<unsigned>(u32(b, at)); };
      static const char* const inputs[] = {"KeyPress", "KeyRelease", "ButtonPress", "ButtonRelease"};
      if (type >= 2 && type <= 5) {
        std::fprintf(logFile, "%lld c%d due %lld %s %d time %u window 0x%x child 0x%x\n", now, way.link, due,
                     inputs[type - 2], static_cast<uint8_t>(b[1]), w(4), w(12), w(16));
      } else if (type == 9 || type == 10) {
        std::fprintf(logFile, "%lld c%d due %lld Focus%s 0x%x detail %d mode %d\n", now, way.link, due,
                     type == 9 ? "In" : "Out", w(4), b[1], b[8]);
      } else if (type == 20) {
        std::fprintf(logFile, "%lld c%d due %lld MapRequest 0x%x\n", now, way.link, due, w(8));
      } else if (type == 33) {
        std::fprintf(logFile, "%lld c%d due %lld ClientMessage window 0x%x type %u values %u %u\n", now, way.link, due,
                     w(4), w(8), w(12), w(16));
      }
    }
    b.erase(0, size);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s FROM TO DELAY_MS [LOG]\n", argv[0]);
    return 2;
  }
  if (argc == 5) {
    logFile = std::fopen(argv[4], "w");
    if (logFile == nullptr) {
      std::perror(argv[4]);
      return 1;
    }
    setvbuf(logFile, nullptr, _IOLBF, 0);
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
  int made = 0;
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
        link->up.link = link->down.link = ++made;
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
        if (logFile != nullptr) logMessages(*ways[i], ways[i]->queue.back().bytes, ways[i]->queue.back().due);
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
