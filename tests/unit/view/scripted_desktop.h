// A desktop in a test: an X server, a window manager that answers as a real one does, each request
// handled a set time late (or held while its process is stopped), and the program's windows, each
// with its conversation and a stand-in for what Qt does with the native window. The window manager
// may go away, and another come or take its place. Time is counted in milliseconds and runs only
// when the test runs it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qtview/wm_conversation.h"

namespace lh::view::scripted {

// How a window manager answers, as read off real ones on an X server (see the table of manners
// in the test).
struct Manner {
  const char* name = "";
  bool none = false;            // no window manager: the X server does what is asked at once
  bool stateBeforeMap = false;  // writes WM_STATE Normal before it maps the window
  bool mapsWhenIdle = false;    // maps a window a moment after handling its map request
  bool reparents = true;        // takes a window into a frame of its own
  // What it writes on the withdrawal of a window.
  enum class Withdrawal { Delete, Withdrawn } withdrawal = Withdrawal::Delete;
  // What it does with a map request when the withdrawal of the same window already waits behind it.
  enum class Together {
    Apart,          // as if each came alone: maps it, then withdraws it
    Drop,           // nothing at all
    DropWithdrawn,  // takes it into a frame and out again, writes Withdrawn twice, never maps it
    LeftMapped,     // maps it and ignores the withdrawal
    StaleNormal,    // maps and unmaps it twice, leaving WM_STATE Normal
    StaleIconic,    // maps and unmaps it, leaving WM_STATE Iconic
    MapUnmap,       // maps and unmaps it, leaving no WM_STATE
    Destroy,        // maps it, then destroys its frame with the window inside
  } together = Together::Drop;
  // Handling the news of its own map of a window, maps every window in the frame again, as it
  // finds them (twm): a window withdrawn meanwhile is mapped again.
  bool remapsOnItsMapNews = false;
  // Gives a withdrawn window back to the root window as it stands (twm): one mapped meanwhile
  // stays mapped there, where the window itself stood in the frame, let go of and Withdrawn.
  bool unframesAsItStands = false;
  // Gives an iconic window back to the root window on its withdrawal and writes nothing: WM_STATE
  // stays Iconic (fluxbox).
  bool leavesIconicStateOnWithdrawal = false;
  // Drops a map request of a window that already waits behind its withdrawal: the request was made
  // of the window in the frame it takes down (icewm).
  bool dropsMapBehindWithdrawal = false;
  // Minimises a window by writing WM_STATE Iconic alone, leaving it mapped for its compositor to
  // hide, and shows it again when the window is activated (mutter).
  bool minimisesMapped = false;
  // Writes WM_STATE Iconic on the windows it unmaps when the user leaves their desktop, Normal
  // again when the user comes back, and none on a window it takes up on a desktop the user is not
  // on, until it shows or hides it (openbox).
  bool iconicOnDesktopLeft = false;
  // Keeps desktops, on which the program puts the windows it shows where its main window stands.
  bool desktops = true;
  // Heeds no map of a window it holds on a desktop the user is not on, unless the window is
  // minimised: only a request to move it to the user's desktop brings it there (openbox).
  bool heedsNoMapOnDesktopLeft = false;
  // Where the client area stands in the frame it draws, from the frame's corner: a border and a
  // title bar.
  ScreenPoint clientOffset{4, 24};
  // Owns the screen's window manager selection (WM_S0), whose every change of owner the X server
  // reports (XFIXES); twm owns none.
  bool ownsSelection = true;
};

// ICCCM WM_STATE values; -1 where there is none.
constexpr int kNoState = -1;
constexpr int kWithdrawnState = 0;
constexpr int kNormalState = 1;
constexpr int kIconicState = 3;

class Desktop {
 public:
  // How long after handling a map request a window manager that maps once idle maps the window.
  static constexpr int kIdleMs = 5;

  // `newsMs`: how late the X server's news reaches the program (a busy program takes it in late).
  Desktop(Manner manner, int lagMs, int newsMs = 1) : manner_(manner), lagMs_(lagMs), newsMs_(newsMs) {}

  // A window of the program, its frame at `home` whenever it is shown; one that `staysShown` no
  // opener of another window hides (the main window).
  void addWindow(const std::string& name, ScreenPoint home, bool staysShown = false) {
    auto client = std::make_unique<Client>();
    client->name = name;
    client->home = home;
    client->staysShown = staysShown;
    client->server = std::make_unique<Server>(*this, clients_.size());
    client->conversation = std::make_unique<WmConversation>(*client->server);
    clients_.push_back(std::move(client));
  }

  int now() const { return now_; }

  // The window manager's process is stopped from `from` for `forMs` (it handles nothing meanwhile).
  void stopManager(int from, int forMs) { stops_.emplace_back(from, from + forMs); }

  // A user's choice of the window's opener, handled by the program now: the window is shown at
  // its home, every other window hidden, in one handler as the shell's openers do.
  void open(const std::string& name) {
    minimised_.erase(std::remove(minimised_.begin(), minimised_.end(), name), minimised_.end());
    for (auto& c : clients_) {
      if (c->name != name) continue;
      c->modelShows = true;
      c->modelFrame = c->home;
      // The view first puts the window on the main window's desktop, as it reads it.
      if (hasDesktops() && c->xid != 0) putOnMainWindowsDesktop(*c);
      c->conversation->show(c->home);
    }
    for (auto& c : clients_) {
      if (c->name == name || !c->modelShows || c->staysShown) continue;
      c->modelShows = false;
      c->conversation->hide();
    }
    userActed();
  }

  // The user minimises the window through the window manager (WM_CHANGE_STATE).
  void minimise(const std::string& name) {
    Client& c = client(name);
    if (c.xid != 0) toManager({now_, ToManager::Iconify, c.xid, {}, 0});
    minimised_.push_back(name);
    userActed();
  }

  // The window manager destroys the window's frame with the window inside, as it is now.
  void destroyUnder(const std::string& name) {
    Client& c = client(name);
    if (c.xid != 0 && x_[c.xid].alive) destroyWindow(c.xid, now_);
    userActed();
  }

  // The window manager unmaps the shown window and gives it back to the root window, leaving
  // WM_STATE Normal on it, as fluxbox does with a showing and a withdrawal it handles together.
  void loseUnder(const std::string& name) {
    Client& c = client(name);
    XWindow& w = x_[c.xid];
    if (c.xid != 0 && w.alive && w.mapped) {
      setMapped(c.xid, false, now_);
      w.managed = false;
      if (w.framed) setFramed(c.xid, false, now_);
    }
    userActed();
  }

  // From now on the window manager maps the window again at the next `times` withdrawals of it
  // that it handles (every one where -1), writing Withdrawn all the same: a window manager that
  // will not let it go.
  void holdOn(const std::string& name, int times = -1) { keptThrough_[client(name).xid] = times; }
  // From now on the window manager maps the window again a moment after every answer it gives,
  // wherever it is unmapped, taking it into a frame again where it had let it go: a window manager
  // that will not let it go, and that lets every withdrawal through first.
  void holdOnAfterAnswers(const std::string& name) { heldAfterAnswers_.push_back(client(name).xid); }
  // From now on the window manager unmaps the window a moment after every answer it gives, wherever
  // it shows it, and gives it back to the root window, leaving WM_STATE Normal (as loseUnder): a
  // window manager that will not keep it.
  void loseAfterAnswers(const std::string& name) { lostAfterAnswers_.push_back(client(name).xid); }

  // The user switches to another desktop (the window manager unmaps every window it shows, and
  // keeps it in its frame, Normal or Iconic as the manner says), and back. The main window stays
  // on the desktop left, where the program goes on showing its windows.
  void switchDesktop(bool away) {
    switchDesktopAt(away, now_);
    userActed();
  }

  // The user leaves for another desktop with the main window, as a pager moves them: the window
  // manager does so in its turn (held while its process is stopped), and until it has, the program
  // reads the main window's desktop as it was. The program shows its windows on the user's
  // desktop from then on.
  void leaveWithMainWindow() {
    toManager({now_, ToManager::Leave, 0, {}, 0});
    leaving_ = true;
    userActed();
  }

  // The window manager's process dies, running or stopped: what waits in its queue, questions
  // included, is never handled. The X server gives every window in one of its frames back to the
  // root window, mapped (unmapped first where it was mapped, as it does before any reparenting),
  // where its client area stands: the frame's corner moved by the frame's offset; it reports no
  // move, and WM_STATE stays as written. From then on the X server does what is asked at once.
  void killManager() {
    const Manner old = manner_;
    if (!old.none && old.ownsSelection) tellManagerChanged();
    goAway();
    for (auto& [xid, w] : x_) {
      if (w.alive && w.framed) giveBack(xid, {w.frame.x + old.clientOffset.x, w.frame.y + old.clientOffset.y}, false);
    }
    manner_ = Manner{.name = "none", .none = true};
    lagMs_ = 0;
    changeMade();
  }

  // Another window manager starts, `lagMs` late: it takes every mapped window into a frame of its
  // own, the frame's corner where the window stood (the program's windows have NorthWest gravity),
  // tells the window where it stands, and calls it Normal.
  void startManager(const Manner& next, int lagMs) {
    if (!next.none && next.ownsSelection) tellManagerChanged();
    comeIn(next, lagMs);
    changeMade();
  }

  // Another window manager takes the selection from the running one (as `openbox --replace`): the
  // old one, ending, gives every window in its frame back to the root window where the frame
  // stood, mapped, and leaves what waits in its queue; the new one takes them up.
  void replaceManager(const Manner& next, int lagMs) {
    tellManagerChanged();
    goAway();
    for (auto& [xid, w] : x_) {
      if (w.alive && w.framed) giveBack(xid, w.frame, true);
    }
    comeIn(next, lagMs);
    changeMade();
  }

  // Runs time on for `ms`.
  void advance(int ms) { runUntil(now_ + ms); }

  // Runs time on until nothing more happens (or a minute has passed, which counts as a fault).
  void settle() {
    const int most = now_ + 60000;
    while (now_ < most) {
      const int next = nextDue();
      if (next == kNever) return;
      runUntil(std::max(next, now_));
    }
    faults_.push_back("never settles");
  }

  // What differs between what the program shows and what the screen shows, once settled. A window
  // the program shows is seen, or held by the window manager where the user left it: minimised by
  // the user, or on the desktop the user left.
  std::vector<std::string> differences() const {
    std::vector<std::string> out;
    for (const auto& c : clients_) {
      const XWindow* w = c->xid != 0 ? &x_.at(c->xid) : nullptr;
      const bool onScreen = w != nullptr && w->alive && w->mapped;
      const bool seenThere = w != nullptr && seen(*w);
      const bool held = w != nullptr && w->alive && w->managed && !seenThere;
      const bool minimised = held && w->state == kIconicState && wasMinimised(c->name);
      const bool away = held && awayFromDesktop_ && w->onDesktopLeft;
      if (c->modelShows && !(seenThere || minimised || away)) {
        out.push_back(c->name + " shown by the program, not on the screen");
      }
      if (!c->modelShows && onScreen) out.push_back(c->name + " hidden by the program, mapped on the screen");
      if (c->modelShows && onScreen && !manner_.none && !w->managed) {
        out.push_back(c->name + " on the screen without the window manager");
      }
      // The veil lasts no longer than the window's showing, and never over a window the program
      // shows.
      if (c->veiled && c->modelShows) out.push_back(c->name + " shown by the program, veiled");
      if (c->veiled && !onScreen) out.push_back(c->name + " veiled off the screen");
      if (c->modelShows && onScreen && w->frame != c->modelFrame) {
        out.push_back(c->name + " at " + text(w->frame) + ", the program at " + text(c->modelFrame));
      }
    }
    return out;
  }

  // What Qt would have warned of, or the X server refused, and waits that never ended.
  const std::vector<std::string>& faults() const { return faults_; }
  // When the screen last changed (a map, unmap, destruction or move of a window of the program).
  int lastChange() const { return lastChange_; }
  // When the window manager handled the last request that reached it before the user's last act.
  int handledUserRequests() const { return handledBefore_; }
  // When a request reaching the window manager at `arrival` would be handled.
  int dueFor(int arrival) const { return handlingTime(arrival, handledBefore_); }
  int newsMs() const { return newsMs_; }
  // The maps and withdrawals that the window's conversation made again since the user's last act.
  int madeAgain(const std::string& name) const { return static_cast<int>(client(name).again.size()); }
  // The most maps and withdrawals that the conversation of any one window made again once the
  // window manager had handled what the user's last act asked of it (where it did not keep what
  // was asked of it): each a round trip through the window manager after it caught up.
  int againSinceLastAct() const {
    int most = 0;
    for (const auto& c : clients_) {
      most = std::max(most, static_cast<int>(std::count_if(c->again.begin(), c->again.end(),
                                                           [this](int at) { return at >= handledBefore_; })));
    }
    return most;
  }
  int questions() const { return questions_; }
  // When the window manager last went away, came or was replaced.
  int changedAt() const { return changedAt_; }
  // When the model last learnt where a window stands from the conversation; -1 if never.
  int lastLearned() const {
    int last = -1;
    for (const auto& c : clients_) last = std::max(last, c->learnedAt);
    return last;
  }
  std::vector<std::string> windowNames() const {
    std::vector<std::string> names;
    for (const auto& c : clients_) names.push_back(c->name);
    return names;
  }

  WmConversation& conversation(const std::string& name) { return *client(name).conversation; }
  bool mapped(const std::string& name) const {
    const Client& c = client(name);
    return c.xid != 0 && x_.at(c.xid).alive && x_.at(c.xid).mapped;
  }
  // Whether the user sees the window: mapped, and not minimised in place by its compositor.
  bool seen(const std::string& name) const {
    const Client& c = client(name);
    return c.xid != 0 && seen(x_.at(c.xid));
  }

 private:
  static constexpr int kNever = std::numeric_limits<int>::max();

  struct XWindow {
    std::size_t owner = 0;
    bool alive = true;
    bool mapped = false;
    bool managed = false;
    bool framed = false;
    bool onDesktopLeft = false;  // in its frame on the desktop the user left
    bool chosenLeft = false;     // put by the program on the desktop the user leaves or left
    bool veiled = false;         // veiled by the program: its picture covered, takes no input
    int state = kNoState;
    ScreenPoint frame;
    std::optional<ScreenPoint> givenAt;  // where a window manager going away left it
  };
  struct ToManager {
    int arrived = 0;
    enum Kind { Map, Withdraw, Configure, Question, Iconify, Activate, MapNews, Leave, ToDesktop } kind = Map;
    int xid = 0;
    ScreenPoint at;
    std::uint64_t question = 0;
  };
  struct News {
    int at = 0;
    enum Kind { Mapped, Unmapped, Destroyed, Reparented, Moved, State, Answer, ManagerChanged } kind = Mapped;
    int xid = 0;
    bool framed = false;
    std::uint64_t question = 0;
  };

  class Server;
  struct Client {
    std::string name;
    ScreenPoint home;
    bool staysShown = false;
    bool modelShows = false;
    ScreenPoint modelFrame;
    int xid = 0;
    bool qtVisible = false;
    bool qtMapped = false;  // as Qt holds it: unmapped once it hides the window, then as the server says
    bool heardDestroyed = false;
    bool veiled = false;  // covered, taking no input: on the widget, whatever native window it has
    std::vector<int> again;  // when it made a map or withdrawal again, since the user's last act
    int learnedAt = -1;      // when the model last learnt where it stands
    std::unique_ptr<Server> server;
    std::unique_ptr<WmConversation> conversation;
  };

  // What the program asks of the X server, carried out on this desktop.
  class Server : public WmServer {
   public:
    Server(Desktop& d, std::size_t index) : d_(d), index_(index) {}
    void showThroughQt(ScreenPoint frame) override {
      Client& c = me();
      if (c.qtMapped) d_.faults_.push_back(c.name + ": Qt asked to show a window it holds mapped");
      if (c.xid == 0) {
        c.xid = d_.nextXid_++;
        XWindow made;
        made.owner = index_;
        made.frame = frame;  // made there, as the view makes it
        made.chosenLeft = d_.readsDesktopLeft();  // on the desktop it reads, as the view makes it
        d_.x_[c.xid] = made;
        c.heardDestroyed = false;
      }
      d_.checkAlive(c);
      d_.configure(c.xid, frame);
      d_.requestMap(c.xid);
      c.qtVisible = true;
    }
    void hideThroughQt() override {
      Client& c = me();
      d_.checkAlive(c);
      c.qtVisible = false;
      c.qtMapped = false;
      d_.withdraw(c.xid);
    }
    void bringToFront() override {
      Client& c = me();
      d_.checkAlive(c);
      const XWindow& w = d_.x_[c.xid];
      if (!w.alive || w.state != kIconicState) return;
      // Qt restores a minimised window: maps it, and asks the window manager to activate it.
      d_.requestMap(c.xid);
      if (!d_.manner_.none) d_.toManager({d_.now_, ToManager::Activate, c.xid, {}, 0});
    }
    void mapAgain() override {
      me().again.push_back(d_.now_);
      d_.checkAlive(me());
      d_.requestMap(me().xid);
    }
    void withdrawAgain() override {
      me().again.push_back(d_.now_);
      d_.checkAlive(me());
      d_.withdraw(me().xid);
    }
    void dropNative() override {
      Client& c = me();
      if (c.xid != 0 && d_.x_[c.xid].alive) d_.destroyWindow(c.xid, d_.now_);
      c.xid = 0;
      c.qtVisible = false;
      c.qtMapped = false;
    }
    void veil() override { setVeiled(true); }
    void unveil() override { setVeiled(false); }
    void placeFrame(ScreenPoint request) override {
      d_.checkAlive(me());
      d_.configure(me().xid, request);
    }
    std::optional<int> frameBorder() override { return 0; }
    std::optional<Standing> standing() override {
      const XWindow& w = d_.x_[me().xid];
      if (!w.alive || !w.mapped) return std::nullopt;
      return Standing{w.frame, 0};
    }
    int managerState() override { return d_.x_[me().xid].state; }
    std::uint64_t ask() override { return d_.ask(); }
    void learn(ScreenPoint frame) override {
      me().modelFrame = frame;
      me().learnedAt = d_.now_;
    }
    void forgetManager() override {}
    // The main window's desktop read again: the window manager is asked to move a window it holds
    // on the desktop left to the user's, where the main window went with the user.
    bool toUsersDesktop() override {
      Client& c = me();
      if (!d_.hasDesktops() || c.xid == 0) return false;
      d_.putOnMainWindowsDesktop(c);
      return true;
    }

   private:
    Client& me() { return *d_.clients_[index_]; }
    // The X server changes a window's input region at once; Qt covers its contents.
    void setVeiled(bool veiled) {
      Client& c = me();
      if (c.veiled == veiled) d_.faults_.push_back(c.name + (veiled ? ": veiled twice" : ": unveiled, not veiled"));
      c.veiled = veiled;
      if (c.xid == 0) return;
      d_.checkAlive(c);
      XWindow& w = d_.x_[c.xid];
      if (!w.alive || w.veiled == veiled) return;
      w.veiled = veiled;
      if (w.mapped) d_.changed(d_.now_);
    }
    Desktop& d_;
    std::size_t index_;
  };

  Client& client(const std::string& name) {
    for (auto& c : clients_) {
      if (c->name == name) return *c;
    }
    throw std::out_of_range(name);
  }
  const Client& client(const std::string& name) const { return const_cast<Desktop*>(this)->client(name); }
  bool seen(const XWindow& w) const {
    return w.alive && w.mapped && !w.veiled && !(manner_.minimisesMapped && w.state == kIconicState);
  }
  bool wasMinimised(const std::string& name) const {
    return std::find(minimised_.begin(), minimised_.end(), name) != minimised_.end();
  }
  static std::string text(ScreenPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

  bool hasDesktops() const { return !manner_.none && manner_.desktops; }
  // Whether the program reads the main window's desktop as the one the user leaves or left: a move
  // with the user still waits for the window manager, or the user left without it.
  bool readsDesktopLeft() const { return leaving_ || (awayFromDesktop_ && !mainWindowWithUser_); }
  // The window on the main window's desktop as the program reads it, as the view asks for it: the
  // property read as the window manager takes the window up, and a request that moves a window
  // Qt shows that the window manager holds on the desktop left.
  void putOnMainWindowsDesktop(Client& c) {
    XWindow& w = x_[c.xid];
    w.chosenLeft = readsDesktopLeft();
    if (c.qtVisible && !w.chosenLeft && w.alive && w.onDesktopLeft) {
      toManager({now_, ToManager::ToDesktop, c.xid, {}, 0});
    }
  }

  void switchDesktopAt(bool away, int at) {
    awayFromDesktop_ = away;
    for (auto& [xid, w] : x_) {
      if (away) {
        if (!w.alive || !w.managed || w.state != kNormalState) continue;
        w.onDesktopLeft = true;
        if (w.mapped) setMapped(xid, false, at);
        if (manner_.iconicOnDesktopLeft) setState(xid, kIconicState, at);
      } else if (w.onDesktopLeft) {
        w.onDesktopLeft = false;
        if (!w.alive || !w.managed) continue;
        if (!w.mapped) setMapped(xid, true, at);
        if (manner_.iconicOnDesktopLeft) setState(xid, kNormalState, at);
      }
    }
  }

  void userActed() {
    lastUserAct_ = now_;
    handledBefore_ = std::max(handledBefore_, now_);
    for (auto& c : clients_) c->again.clear();
  }

  // A request to a window the program has heard is gone: the X server refuses it.
  void checkAlive(const Client& c) {
    if (c.xid != 0 && !x_[c.xid].alive && c.heardDestroyed) {
      faults_.push_back(c.name + ": a request to a window the program knows is gone (BadWindow)");
    }
  }

  // The X server's news of a window reaches the program a moment later, in order.
  void tell(News n) {
    n.at = std::max(n.at, lastNews_);
    lastNews_ = n.at;
    news_.push_back(n);
  }
  void changed(int at) { lastChange_ = std::max(lastChange_, at); }

  void toManager(ToManager t) { managerQueue_.push_back(t); }

  void requestMap(int xid) {
    XWindow& w = x_[xid];
    if (!w.alive || w.mapped) return;
    if (manner_.none) {
      setMapped(xid, true, now_);
    } else {
      toManager({now_, ToManager::Map, xid, {}, 0});
    }
  }
  // Unmaps the window at once, and tells the window manager it is withdrawn (ICCCM 4.1.4).
  void withdraw(int xid) {
    XWindow& w = x_[xid];
    if (!w.alive) return;
    if (w.mapped) setMapped(xid, false, now_);
    if (!manner_.none) toManager({now_, ToManager::Withdraw, xid, {}, 0});
  }
  void configure(int xid, ScreenPoint at) {
    if (!x_[xid].alive) return;
    if (manner_.none) {
      moveTo(xid, at, now_);
    } else {
      toManager({now_, ToManager::Configure, xid, at, 0});
    }
  }
  std::uint64_t ask() {
    ++questions_;
    const std::uint64_t q = ++lastQuestion_;
    if (manner_.none) {
      tell({now_ + newsMs_, News::Answer, 0, false, q});
    } else {
      toManager({now_, ToManager::Question, 0, {}, q});
    }
    return q;
  }

  void setMapped(int xid, bool mapped, int at) {
    XWindow& w = x_[xid];
    if (w.mapped == mapped) return;
    w.mapped = mapped;
    changed(at);
    checkStanding(xid);
    tell({at + newsMs_, mapped ? News::Mapped : News::Unmapped, xid});
  }
  void setState(int xid, int state, int at) {
    x_[xid].state = state;
    tell({at + newsMs_, News::State, xid});
  }
  void setFramed(int xid, bool framed, int at) {
    x_[xid].framed = framed;
    tell({at + newsMs_, News::Reparented, xid, framed});
  }
  void moveTo(int xid, ScreenPoint p, int at) {
    XWindow& w = x_[xid];
    w.frame = p;
    if (w.mapped) changed(at);
    checkStanding(xid);
    tell({at + newsMs_, News::Moved, xid});
  }
  void destroyWindow(int xid, int at) {
    XWindow& w = x_[xid];
    if (w.mapped) changed(at);
    w.alive = false;
    w.mapped = false;
    w.managed = false;
    tell({at + newsMs_, News::Destroyed, xid});
  }

  // A window of the program stands nowhere on the screen but where the program shows it, or where
  // a window manager going away left it.
  void checkStanding(int xid) {
    const XWindow& w = x_[xid];
    const Client& c = *clients_[w.owner];
    if (!w.mapped || w.frame == c.home || w.frame == w.givenAt) return;
    const std::string fault = c.name + " stood at " + text(w.frame);
    if (std::find(faults_.begin(), faults_.end(), fault) == faults_.end()) faults_.push_back(fault);
  }

  // When the window manager handles a request that reached it at `arrival`: its delay late, after
  // the one before, and not while its process is stopped.
  int handlingTime(int arrival, int free) const { return running(std::max(arrival + lagMs_, free)); }
  // The first moment from `t` on when the window manager's process runs.
  int running(int t) const {
    for (bool moved = true; moved;) {
      moved = false;
      for (const auto& [from, to] : stops_) {
        if (t >= from && t < to) {
          t = to;
          moved = true;
        }
      }
    }
    return t;
  }

  int nextDue() const {
    int next = kNever;
    if (!managerQueue_.empty()) next = handlingTime(managerQueue_.front().arrived, managerFree_);
    if (!news_.empty()) next = std::min(next, news_.front().at);
    for (const Idle& i : idle_) next = std::min(next, running(i.at));
    return next;
  }

  void runUntil(int until) {
    for (;;) {
      const int next = nextDue();
      if (next == kNever || next > until) break;
      now_ = std::max(now_, next);
      // At one moment the program's news first, then what the window manager has in its queue,
      // then what it does once idle.
      if (!news_.empty() && news_.front().at <= now_) {
        deliverNews();
      } else if (managerQueue_.empty() || handlingTime(managerQueue_.front().arrived, managerFree_) > now_) {
        mapWhenIdle();
      } else {
        handleByManager();
      }
    }
    now_ = std::max(now_, until);
  }

  // Every news due now reaches the program, Qt taking each in too; then the conversations act. Qt
  // folds the answers: of those that reach it together only the last is delivered.
  void deliverNews() {
    std::vector<bool> heard(clients_.size(), false);
    std::uint64_t lastAnswer = 0;
    for (const News& n : news_) {
      if (n.at > now_) break;
      if (n.kind == News::Answer) lastAnswer = n.question;
    }
    while (!news_.empty() && news_.front().at <= now_) {
      const News n = news_.front();
      news_.pop_front();
      if (n.kind == News::ManagerChanged) {
        for (std::size_t i = 0; i < clients_.size(); ++i) {
          clients_[i]->conversation->managerChanged();
          heard[i] = true;
        }
        continue;
      }
      if (n.kind == News::Answer) {
        if (n.question != lastAnswer) continue;
        for (std::size_t i = 0; i < clients_.size(); ++i) {
          clients_[i]->conversation->answered(n.question);
          heard[i] = true;
        }
        continue;
      }
      const std::size_t owner = x_[n.xid].owner;
      Client& c = *clients_[owner];
      if (c.xid != n.xid) continue;  // of a native window let go of since
      heard[owner] = true;
      WmConversation& conversation = *c.conversation;
      switch (n.kind) {
        case News::Mapped:
          c.qtMapped = true;
          conversation.mapped();
          break;
        case News::Unmapped:
          c.qtMapped = false;
          conversation.unmapped();
          break;
        case News::Destroyed:
          c.heardDestroyed = true;
          conversation.destroyed();
          break;
        case News::Reparented:
          conversation.reparented(n.framed);
          break;
        case News::Moved:
          conversation.moved();
          break;
        case News::State:
          conversation.stateWritten();
          break;
        case News::Answer:
        case News::ManagerChanged:
          break;
      }
    }
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      if (heard[i]) clients_[i]->conversation->newsTaken();
    }
  }

  void handleByManager() {
    ToManager t = managerQueue_.front();
    managerQueue_.pop_front();
    const int at = handlingTime(t.arrived, managerFree_);
    managerFree_ = at;
    if (t.arrived <= lastUserAct_) handledBefore_ = std::max(handledBefore_, at);
    switch (t.kind) {
      case ToManager::Question:
        tell({at + newsMs_, News::Answer, 0, false, t.question});
        for (const int xid : heldAfterAnswers_) idle_.push_back({at + kIdleMs, xid, Idle::HoldOn});
        for (const int xid : lostAfterAnswers_) idle_.push_back({at + kIdleMs, xid, Idle::Lose});
        return;
      case ToManager::Configure:
        if (x_[t.xid].alive) moveTo(t.xid, t.at, at);
        return;
      case ToManager::Iconify: {
        XWindow& w = x_[t.xid];
        if (!w.alive || !w.managed || !w.mapped) return;
        if (!manner_.minimisesMapped) setMapped(t.xid, false, at);
        setState(t.xid, kIconicState, at);
        return;
      }
      case ToManager::Activate: {
        // A window minimised in place is shown again.
        const XWindow& w = x_[t.xid];
        if (w.alive && w.managed && w.mapped && w.state == kIconicState) setState(t.xid, kNormalState, at);
        return;
      }
      case ToManager::Map:
        handleMap(t.xid, at);
        return;
      case ToManager::Withdraw:
        handleWithdrawal(t.xid, at);
        return;
      case ToManager::MapNews: {
        const XWindow& w = x_[t.xid];
        if (w.alive && w.managed && w.framed && !w.mapped) setMapped(t.xid, true, at);
        return;
      }
      case ToManager::Leave:
        leaving_ = false;
        mainWindowWithUser_ = true;
        switchDesktopAt(true, at);
        return;
      case ToManager::ToDesktop: {
        // Moved to the user's desktop, and shown there unless minimised.
        XWindow& w = x_[t.xid];
        if (!w.alive || !w.managed || !w.onDesktopLeft) return;
        w.onDesktopLeft = false;
        if (wasMinimised(clients_[w.owner]->name)) return;
        setMapped(t.xid, true, at);
        setState(t.xid, kNormalState, at);
        return;
      }
    }
  }

  // A window the window manager maps once idle: a moment after it handled its map request, and
  // after everything that reached it by then (the answers to the questions that came with it); or
  // a moment after an answer, a window it holds on to.
  bool mapWhenIdle() {
    for (auto it = idle_.begin(); it != idle_.end(); ++it) {
      const int at = running(it->at);
      if (at > now_) continue;
      const Idle due = *it;
      const int xid = due.xid;
      idle_.erase(it);
      XWindow& w = x_[xid];
      if (due.act == Idle::Lose) {
        if (!w.alive || !w.mapped || !w.managed) return true;
        setMapped(xid, false, at);
        w.managed = false;
        if (w.framed) setFramed(xid, false, at);
        return true;
      }
      if (due.act == Idle::HoldOn) {
        if (!w.alive || w.mapped) return true;
        if (!w.managed) {
          w.managed = true;
          if (manner_.reparents) setFramed(xid, true, at);
        }
        setMapped(xid, true, at);
        setState(xid, kNormalState, at);
        return true;
      }
      if (w.alive && w.managed && !w.mapped) {
        setMapped(xid, true, at);
        if (!manner_.stateBeforeMap) setState(xid, kNormalState, at);
      }
      return true;
    }
    return false;
  }

  void handleMap(int xid, int at) {
    XWindow& w = x_[xid];
    if (!w.alive || w.mapped) return;
    if (w.managed) {
      if (w.onDesktopLeft && manner_.heedsNoMapOnDesktopLeft && !wasMinimised(clients_[w.owner]->name)) return;
      // An iconic window mapped again by its client is shown again, on the desktop the user is on.
      w.onDesktopLeft = false;
      setMapped(xid, true, at);
      setState(xid, kNormalState, at);
      return;
    }
    const auto withdrawal = std::find_if(managerQueue_.begin(), managerQueue_.end(), [&](const ToManager& q) {
      return q.kind == ToManager::Withdraw && q.xid == xid && q.arrived <= at;
    });
    if (withdrawal != managerQueue_.end() && manner_.together != Manner::Together::Apart) {
      managerQueue_.erase(withdrawal);
      handleTogether(xid, at);
      return;
    }
    w.managed = true;
    if (manner_.reparents) setFramed(xid, true, at);
    if (awayFromDesktop_ && w.chosenLeft && hasDesktops()) {
      // Taken up on the desktop the program put it on, which the user left: held there unmapped.
      w.onDesktopLeft = true;
      if (!manner_.iconicOnDesktopLeft) setState(xid, kNormalState, at);
      return;
    }
    if (manner_.stateBeforeMap) setState(xid, kNormalState, at);
    if (manner_.mapsWhenIdle) {
      idle_.push_back({at + kIdleMs, xid, Idle::Map});
      return;
    }
    setMapped(xid, true, at);
    if (!manner_.stateBeforeMap) setState(xid, kNormalState, at);
    if (manner_.remapsOnItsMapNews) toManager({at, ToManager::MapNews, xid, {}, 0});
  }

  void handleTogether(int xid, int at) {
    using T = Manner::Together;
    XWindow& w = x_[xid];
    switch (manner_.together) {
      case T::Apart:
        return;
      case T::Drop:
        return;
      case T::DropWithdrawn:
        setFramed(xid, true, at);
        setState(xid, kWithdrawnState, at);
        setFramed(xid, false, at);
        setState(xid, kWithdrawnState, at);
        return;
      case T::LeftMapped:
        w.managed = true;
        if (manner_.reparents) setFramed(xid, true, at);
        setMapped(xid, true, at);
        setState(xid, kNormalState, at);
        return;
      case T::StaleNormal:
        setFramed(xid, true, at);
        setMapped(xid, true, at);
        setState(xid, kNormalState, at);
        setMapped(xid, false, at);
        setFramed(xid, false, at);
        setMapped(xid, true, at);
        setMapped(xid, false, at);
        return;
      case T::StaleIconic:
        w.managed = true;
        setFramed(xid, true, at);
        setState(xid, kIconicState, at);
        setMapped(xid, true, at);
        setState(xid, kIconicState, at);
        setMapped(xid, false, at);
        return;
      case T::MapUnmap:
        setFramed(xid, true, at);
        setMapped(xid, true, at);
        setState(xid, kNormalState, at);
        setState(xid, kNoState, at);
        setMapped(xid, false, at);
        setFramed(xid, false, at);
        setMapped(xid, true, at);
        setMapped(xid, false, at);
        return;
      case T::Destroy:
        setFramed(xid, true, at);
        setMapped(xid, true, at);
        setState(xid, kNormalState, at);
        setState(xid, kWithdrawnState, at);
        destroyWindow(xid, at);
        return;
    }
  }

  void handleWithdrawal(int xid, int at) {
    XWindow& w = x_[xid];
    if (!w.alive || !w.managed) return;
    if (const auto kept = keptThrough_.find(xid); kept != keptThrough_.end() && kept->second != 0) {
      if (kept->second > 0) --kept->second;
      setMapped(xid, true, at);
      setState(xid, kWithdrawnState, at);
      return;
    }
    if (w.state == kIconicState && !w.mapped && manner_.leavesIconicStateOnWithdrawal) {
      letGo(xid, at);
      return;
    }
    if (w.mapped && manner_.unframesAsItStands && w.framed) {
      // Reparented while mapped: the X server unmaps it, and maps it again in its new place.
      setMapped(xid, false, at);
      setFramed(xid, false, at);
      moveTo(xid, {w.frame.x + manner_.clientOffset.x, w.frame.y + manner_.clientOffset.y}, at);
      setMapped(xid, true, at);
      setState(xid, kWithdrawnState, at);
      w.managed = false;
      w.onDesktopLeft = false;
      return;
    }
    if (w.mapped) setMapped(xid, false, at);
    switch (manner_.withdrawal) {
      case Manner::Withdrawal::Delete:
        setState(xid, kNoState, at);
        break;
      case Manner::Withdrawal::Withdrawn:
        setState(xid, kWithdrawnState, at);
        break;
    }
    letGo(xid, at);
    if (manner_.dropsMapBehindWithdrawal) {
      const auto map = std::find_if(managerQueue_.begin(), managerQueue_.end(), [&](const ToManager& q) {
        return q.kind == ToManager::Map && q.xid == xid && q.arrived <= at;
      });
      if (map != managerQueue_.end()) managerQueue_.erase(map);
    }
  }

  // The owner of the window manager selection changed: the X server tells every client that asked.
  void tellManagerChanged() { tell({now_ + newsMs_, News::ManagerChanged, 0}); }

  // The window manager's process is gone: nothing of it is handled any more, nor stopped.
  void goAway() {
    managerQueue_.clear();
    idle_.clear();
    keptThrough_.clear();
    heldAfterAnswers_.clear();
    lostAfterAnswers_.clear();
    awayFromDesktop_ = false;
    leaving_ = false;
    mainWindowWithUser_ = false;
    for (auto& [xid, w] : x_) w.managed = false;
    std::vector<std::pair<int, int>> before;
    for (const auto& [from, to] : stops_) {
      if (from < now_) before.emplace_back(from, std::min(to, now_));
    }
    stops_ = before;
  }

  // A window in a frame given back to the root window at `at`, mapped: the X server unmaps a mapped
  // window before it reparents it, and maps it after. A window manager that ends of its own accord
  // moves it there first, and tells it so.
  void giveBack(int xid, ScreenPoint at, bool moveTold) {
    XWindow& w = x_[xid];
    if (w.mapped) setMapped(xid, false, now_);
    w.givenAt = at;
    if (moveTold) {
      moveTo(xid, at, now_);
    } else {
      w.frame = at;
    }
    w.managed = false;
    w.onDesktopLeft = false;
    setFramed(xid, false, now_);
    setMapped(xid, true, now_);
    const std::string& name = clients_[w.owner]->name;
    minimised_.erase(std::remove(minimised_.begin(), minimised_.end(), name), minimised_.end());
  }

  // The window manager `next` starts: it frames every mapped window (the X server unmaps it, puts
  // it in the frame and maps it again), tells it where it stands, and calls it Normal.
  void comeIn(const Manner& next, int lagMs) {
    manner_ = next;
    lagMs_ = lagMs;
    managerFree_ = now_;
    if (manner_.none) return;
    for (auto& [xid, w] : x_) {
      if (!w.alive || !w.mapped || w.managed) continue;
      w.managed = true;
      if (manner_.reparents) {
        setMapped(xid, false, now_);
        setFramed(xid, true, now_);
        tell({now_ + newsMs_, News::Moved, xid});
        setMapped(xid, true, now_);
      }
      setState(xid, kNormalState, now_);
    }
  }

  void changeMade() {
    changedAt_ = now_;
    userActed();
  }

  // The window manager lets go of the window: out of its frame, back to the root window.
  void letGo(int xid, int at) {
    XWindow& w = x_[xid];
    w.managed = false;
    w.onDesktopLeft = false;
    if (w.framed) setFramed(xid, false, at);
  }

  Manner manner_;
  int lagMs_;
  int newsMs_;
  int now_ = 0;
  std::vector<std::unique_ptr<Client>> clients_;
  std::map<int, XWindow> x_;
  int nextXid_ = 1;
  std::deque<ToManager> managerQueue_;
  int managerFree_ = 0;
  std::deque<News> news_;
  int lastNews_ = 0;
  std::vector<std::pair<int, int>> stops_;
  // What the window manager does once idle: when, to which window, and what: map it (handled
  // its map request), map one held on to (taken up where let go), or unmap one it will not keep.
  struct Idle {
    int at = 0;
    int xid = 0;
    enum Act { Map, HoldOn, Lose } act = Map;
  };
  std::vector<Idle> idle_;
  std::vector<std::string> minimised_;
  bool awayFromDesktop_ = false;
  bool leaving_ = false;             // the user's move with the main window waits for the window manager
  bool mainWindowWithUser_ = false;  // the main window went with the user to the desktop the user is on
  std::map<int, int> keptThrough_;  // windows mapped again at withdrawals: how many more (-1 all)
  std::vector<int> heldAfterAnswers_;  // windows mapped again after every answer
  std::vector<int> lostAfterAnswers_;  // windows unmapped and given back after every answer
  std::vector<std::string> faults_;
  std::uint64_t lastQuestion_ = 0;
  int questions_ = 0;
  int lastUserAct_ = -1;
  int changedAt_ = -1;
  int lastChange_ = 0;
  int handledBefore_ = 0;
};

}  // namespace lh::view::scripted
