// The conversation with an X11 window manager about one top-level window: what the program wants
// of the window (shown or hidden, and where its frame stands), what the X server has said of it,
// and what to ask of the X server next. It holds no widget and speaks to no server itself: what it
// asks goes through WmServer, which the view carries out on the native window and a test on a
// window manager of its own.
//
// The states (state()):
//   Unmade           no native window: never shown, or let go of to be made anew
//   Withdrawn        hidden through Qt and unmapped
//   MapAsked         shown through Qt, or mapped again, and not mapped yet
//   Shown            shown through Qt and mapped, or held shown by the window manager unmapped:
//                    minimised, or in its frame on another desktop
//   WithdrawalAsked  hidden, and mapped still: the unmap on its way, or a showing the window
//                    manager handled after the withdrawal
//   Destroyed        gone from the X server (a window manager destroyed its frame with it inside)
// What moves between them:
//   show:      Unmade, Withdrawn -> MapAsked; Destroyed -> Unmade -> MapAsked; WithdrawalAsked is
//              withdrawn again and shown through Qt once unmapped (Qt may not show a window it
//              holds mapped)
//   hide:      Shown, mapped and the window manager done mapping it (a question asked since it
//              was mapped answered) -> Withdrawn (Qt holds it unmapped at once); any other Shown,
//              MapAsked, Destroyed -> Unmade: the native window is let go of, so that no withdrawal
//              reaches the window manager behind a map it has not finished
//   mapped:    MapAsked -> Shown; Withdrawn -> WithdrawalAsked, withdrawn again at once (a showing
//              the window manager handled after the withdrawal)
//   unmapped:  Shown -> MapAsked; WithdrawalAsked -> Withdrawn
//   destroyed: any -> Destroyed; made anew and shown at once where the program shows it
// After every change a question goes to the window manager, which answers it in its turn, after
// everything asked of it before. Once the last one is answered the window manager has caught up,
// and what the screen shows differently from what the program wants is put right: a window the
// program shows that is unmapped, and that the window manager does not hold minimised or Normal in
// its frame, is mapped again; where a placement has gone, the window is looked at, so that the
// model learns where the window manager or the user put it. (A window the program hides never
// waits for that: the program's withdrawal unmaps it at once, so that only a map of the window
// manager's can bring it back, and every such map is heard and answered with a withdrawal.)
// Nothing waits for an answer a window manager may never give (a map of a window it drops, a write
// of its state): only the questions are waited for, and every window manager answers them. A
// request the window manager does not keep is made again kMostAgain times in a row at the most.
#pragma once

#include <cstdint>
#include <optional>

namespace lh::view {

// A pixel of the screen, in the X server's coordinates.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// What the conversation asks of the X server, and the little it reads from it.
class WmServer {
 public:
  virtual ~WmServer() = default;

  // Through Qt: makes the native window if there is none, puts the frame's corner at `frame`
  // while the window is unmapped, and shows it: restored if minimised, in front with the keyboard.
  virtual void showThroughQt(ScreenPoint frame) = 0;
  // Through Qt: hides the window, which unmaps it and withdraws it from the window manager.
  virtual void hideThroughQt() = 0;
  // The window Qt shows, brought to the front with the keyboard, restored if minimised.
  virtual void bringToFront() = 0;
  // Maps the window Qt shows again, where the window manager unmapped it behind Qt's back.
  virtual void mapAgain() = 0;
  // Withdraws the window Qt hides again, where the window manager mapped it behind Qt's back.
  virtual void withdrawAgain() = 0;
  // Lets go of the native window, hidden through Qt: a new one is made at the next showing.
  virtual void dropNative() = 0;
  // Asks the window manager to put the mapped window's frame at `request`.
  virtual void placeFrame(ScreenPoint request) = 0;
  // The X border of the frame around the mapped window where the window manager publishes no
  // extents (twm takes a mapped window's new position for the corner inside it), else 0; nothing
  // where the X server does not tell.
  virtual std::optional<int> frameBorder() = 0;
  // Where the mapped window's frame stands, with that border; nothing while it is not on the
  // screen.
  struct Standing {
    ScreenPoint frame;
    int border = 0;
  };
  virtual std::optional<Standing> standing() = 0;
  // WM_STATE as the window manager last wrote it: 0 Withdrawn, 1 Normal, 3 Iconic; -1 none.
  virtual int managerState() = 0;
  // Puts a question to the window manager that it answers in its turn, after everything asked of
  // it before; gives its number. Later questions have higher numbers.
  virtual std::uint64_t ask() = 0;
  // The user or the window manager put the frame at `frame`: the model learns it.
  virtual void learn(ScreenPoint frame) = 0;
};

class WmConversation {
 public:
  enum class State { Unmade, Withdrawn, MapAsked, Shown, WithdrawalAsked, Destroyed };

  explicit WmConversation(WmServer& server) : server_(server) {}
  WmConversation(const WmConversation&) = delete;
  WmConversation& operator=(const WmConversation&) = delete;

  // What the program wants. show: shown with its frame at `frame`, in front (a shown window comes
  // to the front again); `anew` makes a hidden window anew first (to appear on another screen).
  void show(ScreenPoint frame, bool anew = false);
  void hide();
  // The frame of the shown window to `frame`.
  void move(ScreenPoint frame);

  // The X server's news of the window, in the order it came; newsTaken() once the news in hand has
  // been handled by Qt too.
  void mapped();
  void unmapped();
  void destroyed();
  // Taken into a frame (`framed`) or given back to the root window.
  void reparented(bool framed);
  void moved();
  void stateWritten();
  // The window manager answered question `question`, and so every one before it.
  void answered(std::uint64_t question);
  void newsTaken();

  State state() const;
  // Whether what the program last asked is still on its way to the screen.
  bool onItsWay() const;
  // Whether the window manager has answered the last question about the window.
  bool caughtUp() const { return answered_ >= asked_; }

  // Of a request that goes unheeded, how many times in a row it is made again.
  static constexpr int kMostAgain = 3;

 private:
  // What the program knows of the native window; all of it goes with the window.
  struct Native {
    bool made = false;
    bool qtShown = false;  // shown through Qt, and not hidden since
    bool mapped = false;   // as Qt holds it: unmapped once hidden through Qt, then as the server says
    bool destroyed = false;
    bool framed = false;  // in a frame of the window manager's
    bool withdrawnToShow = false;   // withdrawn again so that Qt may show it once unmapped
    bool offSinceMapped = false;    // withdrawn again since the window manager last mapped it
    std::uint64_t mapSettles = 0;   // the question asked once it was mapped (0 not yet asked)
    bool placeAtMap = false;        // placed once the window manager has mapped it
    std::optional<ScreenPoint> placedAt;  // where the program put the frame, or last saw it stand
    std::optional<int> border;            // of the frame it stands in
    std::optional<int> managerState;      // WM_STATE, as read since it was last written
  };

  void step();
  void stepHidden();
  void stepShown();
  void reconcileShown();
  // Whether the window manager holds the unmapped window shown as it says (WM_STATE, as last
  // read): minimised, or Normal in its frame (on another desktop, or to be mapped in its own time,
  // as mutter and metacity map a window once idle).
  bool heldShown() const;
  // Whether the window is mapped and the window manager done with mapping it: it has answered a
  // question asked once the X server said the window was mapped.
  bool mapSettled() const;
  void place();
  void askManager();
  // Whether a request made again may be made once more (kMostAgain in a row at the most).
  bool again();

  WmServer& server_;
  Native native_;
  bool wantShown_ = false;
  ScreenPoint wantFrame_;
  bool frontDue_ = false;  // a shown window shown again comes to the front
  bool anew_ = false;
  bool placing_ = false;  // a placement of the program's is on its way: looked at once answered
  bool lookDue_ = false;  // the window moved: looked at once no placement is on its way
  int again_ = 0;
  std::uint64_t asked_ = 0;
  std::uint64_t answered_ = 0;
};

}  // namespace lh::view
