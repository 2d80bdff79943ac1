#include "qtview/wm_conversation.h"

#include <utility>

namespace lh::view {
namespace {

// ICCCM WM_STATE values.
constexpr int kNormal = 1;
constexpr int kIconic = 3;

}  // namespace

bool WmConversation::shownThroughQt(State s) {
  return s == State::MapAsked || s == State::Settling || s == State::Shown || s == State::Away;
}

bool WmConversation::mappedIn(State s) {
  return s == State::Settling || s == State::Shown || s == State::MappedHidden || s == State::WithdrawalAsked;
}

// The program's wishes.

void WmConversation::show(ScreenPoint frame, bool anew) {
  again_ = 0;
  wantShown_ = true;
  wantFrame_ = frame;
  anew_ = anew;
  frontDue_ = shownThroughQt(state_);
  desktopDue_ = true;
  step();
}

void WmConversation::hide() {
  again_ = 0;
  wantShown_ = false;
  frontDue_ = false;
  anew_ = false;
  desktopDue_ = false;
  step();
}

void WmConversation::move(ScreenPoint frame) {
  if (frame == wantFrame_) return;
  wantFrame_ = frame;
  step();
}

// The X server's news: the next state.

void WmConversation::mapped() {
  border_.reset();  // a frame of its own each time the window manager takes it up
  switch (state_) {
    case State::MapAsked:
    case State::Away:
      state_ = State::Settling;
      askManager();
      mapQuestion_ = asked_;
      // Mapped where the user is: the showing's desktop needs no look.
      desktopDue_ = false;
      break;
    case State::Withdrawn:
      state_ = State::MappedHidden;
      break;
    default:
      break;
  }
}

void WmConversation::unmapped() {
  switch (state_) {
    case State::Settling:
    case State::Shown:
      state_ = State::MapAsked;
      break;
    case State::MappedHidden:
    case State::WithdrawalAsked:
      state_ = State::Withdrawn;
      break;
    default:
      break;
  }
}

void WmConversation::destroyed() {
  if (state_ != State::Unmade) state_ = State::Destroyed;
}

void WmConversation::reparented(bool framed) {
  framed_ = framed;
  border_.reset();
  if (!framed && std::exchange(unframeDue_, false)) return;
  // A shown window given back to the root window (not as the window manager answers a withdrawal
  // of the program's, which it may answer after the program has shown the window again), or a
  // mapped one taken into a frame, that the program did not ask for: the window manager went away (the X server unmaps the windows in its
  // frames, gives them back to the root window and maps them again) or came, or lost the window.
  // What it had been asked may never be answered. (A window the program shows is taken into a
  // frame as it is first mapped: that is no news.)
  // (The requests made again are not counted afresh: a window manager may give a window back over
  // and over.)
  if ((!framed && shownThroughQt(state_)) ||
      (framed && (state_ == State::Settling || state_ == State::Shown || state_ == State::Away))) {
    newManager(false);
  }
}

void WmConversation::moved() { lookDue_ = true; }

void WmConversation::stateWritten() {
  managerState_.reset();
  if (state_ == State::Away) state_ = State::MapAsked;
}

void WmConversation::answered(std::uint64_t question) {
  if (question > answered_) answered_ = question;
  if (state_ == State::Settling && answered_ >= mapQuestion_) state_ = State::Shown;
}

void WmConversation::managerChanged() { newManager(true); }

void WmConversation::newManager(bool afresh) {
  if (state_ == State::Unmade) return;
  server_.forgetManager();
  border_.reset();
  managerState_.reset();
  if (state_ == State::Away) state_ = State::MapAsked;
  lookDue_ = true;
  // A new wish of its own: the new window manager is asked afresh.
  if (afresh) again_ = 0;
  // A question whose answer tells of every one before it, where the window manager that had them
  // is gone: no window manager, or another, answers it. Nothing waits for it where the old one
  // answers after all.
  server_.ask();
}

void WmConversation::newsTaken() { step(); }

bool WmConversation::onItsWay() const {
  if (state_ == State::Unmade) return false;
  if (!caughtUp() || state_ == State::Destroyed || wantShown_ != shownThroughQt(state_)) return true;
  return wantShown_ && placedAt_ != wantFrame_;
}

// The requests.

void WmConversation::step() {
  if (wantShown_) {
    stepShown();
  } else {
    stepHidden();
  }
}

void WmConversation::stepShown() {
  // Gone; or mapped behind Qt's back while hidden, which Qt, holding it unmapped, would show without
  // a map to hear of and never draw (and a window manager may drop a map that comes right behind the
  // withdrawal it would need first); or to appear on another screen.
  if (state_ == State::Destroyed || state_ == State::MappedHidden || state_ == State::WithdrawalAsked ||
      (anew_ && state_ == State::Withdrawn)) {
    letGo();
  }
  anew_ = false;
  unveil();
  switch (state_) {
    case State::Unmade:
    case State::Withdrawn:
      showThroughQt();
      return;
    case State::MappedHidden:
    case State::WithdrawalAsked:
    case State::Destroyed:
      return;
    case State::MapAsked:
    case State::Settling:
    case State::Shown:
    case State::Away:
      break;
  }
  // The window manager puts a window it has not mapped yet where it was asked to before; a move
  // elsewhere is asked once it is up, with the border of the frame it drew known.
  if (placedAt_ != wantFrame_ && mappedIn(state_)) place();
  // (Placed first: raised where it stood, it would stand there once more before it moves.)
  if (frontDue_) {
    frontDue_ = false;
    server_.bringToFront();
    askManager();
  }
  if (!caughtUp()) return;
  // Off the screen once the window manager has handled everything asked before the showing (a move
  // of the main window with the user too): put on the user's desktop, as the window is looked at,
  // and a question asked behind both.
  const bool toDesktop = std::exchange(desktopDue_, false) &&
                         (state_ == State::MapAsked || state_ == State::Away) && server_.toUsersDesktop();
  if (state_ == State::MapAsked) lookAtUnmapped();
  if (toDesktop && caughtUp()) askManager();
  if (state_ == State::Shown) lookAtPlace();
}

void WmConversation::stepHidden() {
  switch (state_) {
    case State::Settling:
      // Mapped, the window manager perhaps not done with its own news of the map. Where it frames
      // the window, veiled at once and withdrawn once it has answered the question asked at the
      // map; else withdrawn at once (see the header).
      if (framed_) {
        if (!std::exchange(veiled_, true)) server_.veil();
        return;
      }
      [[fallthrough]];
    case State::Shown:
      server_.hideThroughQt();
      state_ = State::Withdrawn;
      unframeDue_ = framed_;
      placing_ = false;
      // Off the screen now: the veil comes off, so that nothing of it outlives the showing.
      unveil();
      askManager();
      return;
    case State::MapAsked:
    case State::Away:
    case State::Destroyed:
      // The window manager is not done mapping it, or it is gone: let go of (see the header).
      letGo();
      return;
    case State::MappedHidden:
      // A showing the window manager handled after the withdrawal, or a window it will not let go
      // of. It comes off the screen at once, before the window manager handles what follows.
      if (again()) {
        server_.withdrawAgain();
        state_ = State::WithdrawalAsked;
        unframeDue_ = framed_;
        askManager();
      }
      return;
    case State::Unmade:
    case State::Withdrawn:
    case State::WithdrawalAsked:
      return;
  }
}

void WmConversation::letGo() {
  server_.dropNative();
  unveil();
  state_ = State::Unmade;
  framed_ = false;
  unframeDue_ = false;
  managerState_.reset();
  placedAt_.reset();
  border_.reset();
  placing_ = false;
  lookDue_ = false;
}

void WmConversation::showThroughQt() {
  server_.showThroughQt(wantFrame_);
  state_ = State::MapAsked;
  managerState_.reset();
  placedAt_ = wantFrame_;
  placing_ = true;
  frontDue_ = false;
  askManager();
}

void WmConversation::lookAtUnmapped() {
  if (!managerState_) managerState_ = server_.managerState();
  if (managerState_ == kIconic || (managerState_ == kNormal && framed_)) {
    state_ = State::Away;
    return;
  }
  // Dropped, or withdrawn by a withdrawal the window manager handled after the showing, or lost.
  if (again()) {
    server_.mapAgain();
    askManager();
  }
}

void WmConversation::lookAtPlace() {
  if (!placing_ && !lookDue_) return;
  placing_ = false;
  lookDue_ = false;
  const std::optional<WmServer::Standing> standing = server_.standing();
  if (!standing) return;
  border_ = standing->border;
  if (standing->frame == placedAt_) return;
  // The window manager put it elsewhere, or the user moved it.
  placedAt_ = standing->frame;
  wantFrame_ = standing->frame;
  server_.learn(standing->frame);
}

void WmConversation::place() {
  if (!border_) border_ = server_.frameBorder();
  const int border = border_.value_or(0);
  server_.placeFrame({wantFrame_.x + border, wantFrame_.y + border});
  placedAt_ = wantFrame_;
  placing_ = true;
  askManager();
}

void WmConversation::unveil() {
  if (std::exchange(veiled_, false)) server_.unveil();
}

void WmConversation::askManager() { asked_ = server_.ask(); }

bool WmConversation::again() {
  if (again_ >= kMostAgain) return false;
  ++again_;
  return true;
}

}  // namespace lh::view
