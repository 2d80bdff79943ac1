#include "qtview/wm_conversation.h"

namespace lh::view {
namespace {

// ICCCM WM_STATE values.
constexpr int kNormal = 1;
constexpr int kIconic = 3;

}  // namespace

void WmConversation::show(ScreenPoint frame, bool anew) {
  again_ = 0;
  wantShown_ = true;
  wantFrame_ = frame;
  anew_ = anew;
  frontDue_ = native_.qtShown;
  step();
}

void WmConversation::hide() {
  again_ = 0;
  wantShown_ = false;
  frontDue_ = false;
  anew_ = false;
  step();
}

void WmConversation::move(ScreenPoint frame) {
  if (frame == wantFrame_) return;
  again_ = 0;
  wantFrame_ = frame;
  step();
}

void WmConversation::mapped() {
  native_.mapped = true;
  native_.offSinceMapped = false;
  native_.mapSettles = 0;
  native_.withdrawnToShow = false;
  native_.border.reset();  // a frame of its own each time the window manager takes it up
}

void WmConversation::unmapped() { native_.mapped = false; }

void WmConversation::destroyed() {
  if (!native_.made) return;
  native_.destroyed = true;
  native_.mapped = false;
}

void WmConversation::reparented(bool framed) {
  native_.framed = framed;
  native_.border.reset();
}

void WmConversation::moved() { lookDue_ = true; }

void WmConversation::stateWritten() { native_.managerState.reset(); }

void WmConversation::answered(std::uint64_t question) {
  if (question > answered_) answered_ = question;
}

void WmConversation::newsTaken() { step(); }

WmConversation::State WmConversation::state() const {
  if (!native_.made) return State::Unmade;
  if (native_.destroyed) return State::Destroyed;
  if (native_.qtShown) {
    return native_.mapped || heldShown() ? State::Shown : State::MapAsked;
  }
  return native_.mapped ? State::WithdrawalAsked : State::Withdrawn;
}

bool WmConversation::onItsWay() const {
  if (!native_.made) return false;
  return !caughtUp() || wantShown_ != native_.qtShown || native_.placeAtMap;
}

bool WmConversation::heldShown() const {
  return native_.managerState == kIconic || (native_.managerState == kNormal && native_.framed);
}

bool WmConversation::mapSettled() const {
  return native_.mapped && native_.mapSettles != 0 && answered_ >= native_.mapSettles;
}

void WmConversation::step() {
  if (native_.mapped && native_.mapSettles == 0) {
    // The window manager's own news of its map comes to it behind everything it had before: a
    // question asked now is answered once it has handled that news too.
    askManager();
    native_.mapSettles = asked_;
  }
  if (wantShown_) {
    stepShown();
  } else {
    stepHidden();
  }
}

void WmConversation::stepHidden() {
  native_.withdrawnToShow = false;
  if (!native_.made) return;
  if (native_.destroyed || (native_.qtShown && !mapSettled())) {
    // Gone, or not on the screen (not mapped yet, minimised or lost), or mapped but the window
    // manager not done with mapping it. The native window is let go of, and a new one made when
    // the window is next shown: a map request of it that the window manager has not handled yet
    // then finds no window to map. A withdrawal alone would reach it behind the map request, and
    // every window manager handles the two together its own way (drops the map, or maps the
    // window and leaves it on the screen, or destroys it); twm, handling the news of its own map,
    // maps the window in its frame again as it finds it, and then gives the withdrawn window back
    // to the root window still mapped.
    server_.dropNative();
    native_ = Native{};
    placing_ = false;
    lookDue_ = false;
    return;
  }
  if (native_.qtShown) {
    server_.hideThroughQt();
    native_.qtShown = false;
    native_.mapped = false;
    native_.placeAtMap = false;
    placing_ = false;
    askManager();
    return;
  }
  if (native_.mapped && !native_.offSinceMapped && again()) {
    // Mapped while hidden: a showing the window manager handled after the withdrawal. It comes off
    // the screen at once, before the window manager handles what follows (twm, handling the
    // withdrawal of a window it mapped meanwhile, gives it back to the root window still mapped).
    // The program's unmap takes it off at once, so that the window manager's maps alone bring it
    // back, each heard.
    native_.offSinceMapped = true;
    server_.withdrawAgain();
    askManager();
    return;
  }
  if (caughtUp() && !native_.mapped) again_ = 0;
}

void WmConversation::stepShown() {
  if (native_.destroyed || (anew_ && native_.made && !native_.qtShown)) {
    server_.dropNative();
    native_ = Native{};
  }
  anew_ = false;
  if (!native_.qtShown) {
    if (native_.mapped) {
      // Mapped behind Qt's back while hidden: Qt may not show a window it holds mapped, so it is
      // withdrawn again, and shown through Qt once the X server says it is unmapped.
      if (!native_.withdrawnToShow && again()) {
        native_.withdrawnToShow = true;
        server_.withdrawAgain();
      }
      return;
    }
    server_.showThroughQt(wantFrame_);
    native_.made = true;
    native_.qtShown = true;
    native_.withdrawnToShow = false;
    native_.placeAtMap = false;
    native_.placedAt = wantFrame_;
    placing_ = true;
    frontDue_ = false;
    askManager();
    return;
  }
  if (native_.placedAt != wantFrame_) {
    // The window manager puts a window it has not mapped yet where it was asked to before; a move
    // elsewhere is asked once it is up, with the border of the frame it drew known.
    if (native_.mapped) {
      place();
    } else {
      native_.placeAtMap = true;
    }
  } else {
    native_.placeAtMap = false;
  }
  // (Placed first: raised where it stood, it would stand there once more before it moves.)
  if (frontDue_) {
    frontDue_ = false;
    server_.bringToFront();
    askManager();
  }
  if (caughtUp()) reconcileShown();
}

void WmConversation::reconcileShown() {
  if (!native_.mapped) {
    if (!native_.managerState) native_.managerState = server_.managerState();
    if (heldShown()) {
      again_ = 0;
      return;
    }
    // Dropped, or withdrawn by a withdrawal the window manager handled after the showing.
    if (again()) {
      server_.mapAgain();
      askManager();
    }
    return;
  }
  again_ = 0;
  if (!placing_ && !lookDue_) return;
  placing_ = false;
  lookDue_ = false;
  const std::optional<WmServer::Standing> standing = server_.standing();
  if (!standing) return;
  native_.border = standing->border;
  if (standing->frame == native_.placedAt) return;
  // The window manager put it elsewhere, or the user moved it.
  native_.placedAt = standing->frame;
  wantFrame_ = standing->frame;
  server_.learn(standing->frame);
}

void WmConversation::place() {
  native_.placeAtMap = false;
  if (!native_.border) native_.border = server_.frameBorder();
  const int border = native_.border.value_or(0);
  server_.placeFrame({wantFrame_.x + border, wantFrame_.y + border});
  native_.placedAt = wantFrame_;
  placing_ = true;
  askManager();
}

void WmConversation::askManager() { asked_ = server_.ask(); }

bool WmConversation::again() {
  if (again_ >= kMostAgain) return false;
  ++again_;
  return true;
}

}  // namespace lh::view
