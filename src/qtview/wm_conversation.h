// The conversation with an X11 window manager about one top-level window: what the program wants
// of the window (shown or hidden, and where its frame stands), what the X server has said of it,
// and what to ask of the X server next. It holds no widget and speaks to no server itself: what it
// asks goes through WmServer, which the view carries out on the native window and a test on a
// window manager of its own.
//
// The window is in one of these states (state()):
//   Unmade           no native window: never shown, or let go of to be made anew
//   MapAsked         shown through Qt, or mapped again, and not mapped: the map on its way, or
//                    unmapped by the window manager and not looked at yet
//   Settling         shown and mapped; the question asked when it was mapped not answered yet, so
//                    the window manager may still be handling its own news of the map
//   Shown            shown and mapped, and the window manager done with mapping it
//   Away             shown, unmapped, and held shown by the window manager as it said when last
//                    looked at: minimised (WM_STATE Iconic), or Normal in its frame (on another
//                    desktop, or to be mapped in its own time, as mutter and metacity map a window
//                    once idle)
//   Withdrawn        hidden through Qt and unmapped
//   MappedHidden     hidden, and mapped by the window manager after all: a showing it handled after
//                    the withdrawal, or a window it will not let go of
//   WithdrawalAsked  hidden and mapped, a withdrawal of the program's on its way
//   Destroyed        gone from the X server: a window manager destroyed its frame with it inside
//
// The X server's news gives the next state; of the server it asks nothing but a question, where
// said:
//   mapped:      MapAsked, Away -> Settling, and a question is asked at once (the window
//                manager's own news of its map reaches it behind everything it had before, so
//                the answer tells that it has handled that news too); Withdrawn -> MappedHidden
//   unmapped:    Settling, Shown -> MapAsked; MappedHidden, WithdrawalAsked -> Withdrawn
//   destroyed:   any but Unmade -> Destroyed
//   answered:    Settling -> Shown once the question asked at the map is answered
//   moved:       where the shown window stands is looked at once caught up
//   stateWritten: Away -> MapAsked (looked at again)
//   managerChanged: the window manager went away or another took its place; questions the old
//                one had are never answered, so one is asked again, whose answer tells of every
//                one before it (nothing waits for it where they are answered after all); what was
//                known of the old one is forgotten (forgetManager); Away -> MapAsked, where the
//                window stands is looked at once caught up, and the requests made again are
//                counted afresh
//   reparented:  as managerChanged (but for the count of requests made again, which goes on), of
//                a shown window given back to the root window (but as the window manager answers
//                a withdrawal of the program's from a frame), or of one taken into a frame while
//                mapped or held (Settling, Shown, Away): unasked, it tells of a window manager
//                that went away (the X server unmaps the windows in its frames, gives them back to
//                the root window and maps them again) or came (it frames the windows there are),
//                or that lost the window; one that owns no selection to tell of it (twm) is heard
//                so
// Once Qt has taken the news in too (newsTaken), and at every wish of the program (show, hide,
// move), the state and the wish give the requests and the next state. Shown wanted:
//   Unmade           showThroughQt, at the wanted frame -> MapAsked
//   Destroyed        dropNative -> Unmade, then as Unmade
//   Withdrawn        showThroughQt -> MapAsked; to appear on another screen (anew), dropNative
//                    first -> Unmade, then as Unmade
//   MappedHidden, WithdrawalAsked
//                    dropNative -> Unmade, then as Unmade: Qt holds the window unmapped (the
//                    view keeps the news of a map of a window Qt hides from it), so that its
//                    showing would find it mapped, hear of no map and never draw it; and the
//                    withdrawal it would need first could have a map right behind it, which
//                    some window managers drop (icewm)
//   MapAsked         once the window manager has caught up (answered every question): WM_STATE
//                    read; held shown -> Away; else mapAgain (the map dropped, or the window lost)
//   Settling, Shown  a frame wanted elsewhere than where the program put it is placed (placeFrame at
//                    the wanted corner, moved by the frame's border where the window manager takes
//                    a mapped window's position for the corner inside it, as twm does); a
//                    placement of the program's, or a move it heard of, is looked at once caught
//                    up (Shown): where the frame stands elsewhere, the model learns it (the window
//                    manager put it there, or the user moved it)
//   MapAsked, Away   a frame wanted elsewhere is placed once mapped (the window manager puts a
//                    window it has not mapped yet where it was asked to before). Once the window
//                    manager has caught up with a showing, a window still off the screen is put on
//                    the user's desktop (toUsersDesktop), once for the showing, as it is looked at
//                    (MapAsked), and a question asked: the desktop chosen as the window was shown
//                    may be out of date (the main window moved with the user, the window manager not
//                    done with it yet), and a window manager may heed no map of a window it holds on
//                    another desktop (openbox)
//   shown again      (show of a window shown already) bringToFront, after any placement: raised
//                    where it stood, it would stand there once more before it moves
// Hidden wanted:
//   Shown            hideThroughQt -> Withdrawn (Qt holds it unmapped at once)
//   Settling         in no frame: hideThroughQt -> Withdrawn, at once, as Shown. In a frame:
//                    veil, at once (nothing of the program's picture is shown and the window takes
//                    none of the user's input), and withdrawn once the question asked at the map
//                    is answered (-> Shown, then as Shown): a withdrawal reaching the window manager before it has handled its
//                    own news of the map is handled its own way by some (twm, handling that news,
//                    maps the windows in the frame again as it finds them, then gives the
//                    withdrawn window back to the root window still mapped, where it would stand
//                    off its rule until withdrawn again). The frame stays meanwhile around the
//                    covered window, for the window manager's turn.
//   MapAsked, Away, Destroyed
//                    dropNative -> Unmade: the window manager is not done mapping the window (it
//                    has not handled the map, or is to map it in its own time), or it is gone; a
//                    withdrawal reaching it behind a map it has not finished is handled its own way
//                    by each (the map dropped, or the window left on the screen, or destroyed).
//                    dropNative hides the window through Qt, which unmaps and withdraws it, and
//                    destroys it at once: the map request the window manager has not handled yet
//                    finds no window, nor can it map it again after the withdrawal.
//   MappedHidden     withdrawAgain -> WithdrawalAsked, at once: the program's unmap takes it off
//                    the screen before the window manager handles what follows, so that only the
//                    window manager's maps bring it back, each heard
//   Withdrawn, WithdrawalAsked, Unmade: nothing
// The veil lasts no longer than the window's showing: it comes off once the window is withdrawn
// (hideThroughQt) or let go of (dropNative), right after, and a veiled window shown again before
// the answer is unveiled first.
// After every request that reaches the window manager (all but dropNative, veil and unveil, which
// the X server carries out at once) a question goes to it, which it answers in its turn, after
// everything asked of it before: the only answer waited for, which every window manager gives.
// Nothing waits for a map, an unmap or a WM_STATE write a window manager may never make. The cap:
// for one wish of the program (a showing or a hiding), mapAgain and withdrawAgain are made
// kMostAgain times at the most, so that a window manager that will not do as asked (maps a hidden
// window again at every answer, or gives a shown one back to the root window at every answer,
// say) draws no endless exchange; the window then stays as the window manager keeps it until the
// program's next wish. The count starts afresh at a new window manager only where the X server
// says so (managerChanged): a window given back to the root window unasked (reparented) may be a
// window manager's own doing, over and over.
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
  // Lets go of the native window: hides it through Qt (which unmaps and withdraws it), then
  // destroys it at once. A new one is made at the next showing.
  virtual void dropNative() = 0;
  // Veils the mapped window without unmapping it, at once: its contents covered in its background
  // colour, and none of the user's input, pointer or keys, reaching it (the pointer passes it by
  // to the window manager's frame around it, and the keyboard goes to another window of the
  // program's, where it has one on the screen).
  virtual void veil() = 0;
  // Takes the veil off: the window's contents and input are its own again.
  virtual void unveil() = 0;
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
  // Where the program shows the window on a desktop of its choosing (the main window's), asks the
  // window manager to put it on that desktop as it stands now, whatever the window says of where
  // it stands; whether it asked.
  virtual bool toUsersDesktop() = 0;
  // The window manager went away or another came: what is known of the one that ran (whether it
  // publishes the frames it draws) is forgotten.
  virtual void forgetManager() = 0;
};

class WmConversation {
 public:
  enum class State { Unmade, MapAsked, Settling, Shown, Away, Withdrawn, MappedHidden, WithdrawalAsked, Destroyed };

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
  // The window manager went away, or another took its place.
  void managerChanged();
  void newsTaken();

  State state() const { return state_; }
  // Whether what the program last asked is still on its way to the screen.
  bool onItsWay() const;
  // Whether the window manager has answered the last question about the window.
  bool caughtUp() const { return answered_ >= asked_; }

  // Of the maps and withdrawals made again for one wish of the program, the most.
  static constexpr int kMostAgain = 3;

 private:
  // Whether Qt shows the window, and whether it holds it mapped, in a state.
  static bool shownThroughQt(State s);
  static bool mappedIn(State s);

  void step();
  void stepShown();
  void stepHidden();
  // Makes the native window anew: lets go of the one there is.
  void letGo();
  void showThroughQt();
  // Once caught up, a shown window the X server has unmapped: held shown by the window manager,
  // or to be mapped again.
  void lookAtUnmapped();
  // Once caught up, a placement or a move of the shown window: where it stands.
  void lookAtPlace();
  void place();
  void askManager();
  // Takes the veil off where there is one.
  void unveil();
  // Whether one more map or withdrawal may be made again for the present wish.
  bool again();
  // The window manager went away or another came; `afresh`: the requests made again are counted
  // anew.
  void newManager(bool afresh);

  WmServer& server_;
  State state_ = State::Unmade;

  // The program's wish.
  bool wantShown_ = false;
  ScreenPoint wantFrame_;
  bool frontDue_ = false;  // a shown window shown again comes to the front
  bool anew_ = false;      // a hidden window to be made anew before it is shown
  int again_ = 0;          // maps and withdrawals made again for it
  bool desktopDue_ = false;  // the showing's desktop looked at once caught up

  // The questions: the last one asked, the last one answered, and the one asked at the map.
  std::uint64_t asked_ = 0;
  std::uint64_t answered_ = 0;
  std::uint64_t mapQuestion_ = 0;

  // What the program knows of the native window from the X server; all of it goes with the window.
  bool framed_ = false;                  // in a frame of the window manager's
  bool veiled_ = false;                  // veiled (veil), until unveiled
  bool unframeDue_ = false;              // withdrawn from a frame: given back to the root window next
  std::optional<int> managerState_;      // WM_STATE, as read since it was last written
  std::optional<ScreenPoint> placedAt_;  // where the program put the frame, or last saw it stand
  std::optional<int> border_;            // of the frame it stands in
  bool placing_ = false;  // a placement of the program's is on its way: looked at once answered
  bool lookDue_ = false;  // the window moved, or the window manager changed: looked at once caught up
};

}  // namespace lh::view
