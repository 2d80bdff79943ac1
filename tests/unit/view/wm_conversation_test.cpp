// The conversation with the window manager against window managers as they answer on a real X
// server, each at several delays and stopped and continued in bursts: windows that hide each
// other opened in quick succession end as the program shows them, without a Qt warning or a
// request to a window known gone, and as soon as the window manager has handled what came before,
// plus one round trip through it at the most; and so they do after the window manager went away,
// another came, or took its place.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripted_desktop.h"

namespace lh::view {
namespace {

using scripted::Desktop;
using scripted::Manner;
using T = Manner::Together;
using W = Manner::Withdrawal;

// Each window manager as it answers a map, a withdrawal, both together (the map first, the
// withdrawal of the same window already waiting behind it), the withdrawal of a window it holds
// minimised, a map waiting behind a withdrawal, a minimising, the user's leaving the desktop and a
// map of a window it holds on a desktop the user left, whether it keeps desktops, the frame it
// draws, and whether it owns the window manager selection, read off the X server.
const Manner kManners[] = {
    {.name = "openbox", .withdrawal = W::Delete, .together = T::Drop, .iconicOnDesktopLeft = true,
     .heedsNoMapOnDesktopLeft = true, .clientOffset = {1, 20}},
    {.name = "twm", .withdrawal = W::Withdrawn, .together = T::Destroy, .remapsOnItsMapNews = true, .unframesAsItStands = true,
     .desktops = false, .clientOffset = {2, 29}, .ownsSelection = false},
    {.name = "fluxbox", .withdrawal = W::Delete, .together = T::StaleNormal, .leavesIconicStateOnWithdrawal = true},
    {.name = "icewm", .stateBeforeMap = true, .withdrawal = W::Delete, .together = T::StaleIconic, .dropsMapBehindWithdrawal = true},
    {.name = "xfwm4", .withdrawal = W::Withdrawn, .together = T::LeftMapped},
    {.name = "metacity", .stateBeforeMap = true, .mapsWhenIdle = true, .withdrawal = W::Withdrawn, .together = T::DropWithdrawn},
    {.name = "marco", .stateBeforeMap = true, .mapsWhenIdle = true, .withdrawal = W::Withdrawn, .together = T::DropWithdrawn},
    {.name = "mutter", .stateBeforeMap = true, .mapsWhenIdle = true, .withdrawal = W::Withdrawn, .together = T::DropWithdrawn, .minimisesMapped = true},
    {.name = "kwin_x11", .withdrawal = W::Delete, .together = T::MapUnmap},
    {.name = "none", .none = true},
    // The build's own lagging window manager as it comes: ICCCM only, every request on its own.
    {.name = "lagging", .reparents = false, .withdrawal = W::Withdrawn, .together = T::Apart, .desktops = false,
     .ownsSelection = false},
};

constexpr int kLagsMs[] = {0, 100, 300, 1000};
constexpr int kApartMs[] = {0, 50, 200};
// "A" opens window A (hiding the others), "B" window B, "C" window C (shown when they begin).
const char* const kSequences[] = {"AB", "ABA", "ABAB", "AA", "BAA", "AC"};

// Three windows that hide each other, each made and shown once and the window manager done with
// them, C shown last.
Desktop warmDesktop(const Manner& manner, int lagMs, int newsMs = 1) {
  Desktop d(manner, lagMs, newsMs);
  d.addWindow("A", {100, 100});
  d.addWindow("B", {400, 120});
  d.addWindow("C", {700, 140});
  for (const char* w : {"A", "B", "C"}) {
    d.open(w);
    d.settle();
  }
  return d;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "; ") + line;
  return out;
}

// The screen agrees with the program once everything has settled, nothing went wrong on the way,
// and the screen last changed no later than one round trip through the window manager after it
// had handled what the user's last act asked of it: the answer's way to the program, the window
// manager's delay, and a moment.
void expectSettledInTime(Desktop& d, const std::string& what) {
  d.settle();
  EXPECT_EQ(joined(d.differences()), "") << what;
  EXPECT_EQ(joined(d.faults()), "") << what;
  const int bound = d.dueFor(d.handledUserRequests() + d.newsMs() + 1) + 5;
  EXPECT_LE(d.lastChange(), bound) << what << ": the window manager had handled the user's requests at "
                                   << d.handledUserRequests() << " ms";
  // For each window one request made again at the most (one round trip through the window
  // manager): a map or a withdrawal the window manager did not keep.
  EXPECT_LE(d.againSinceLastAct(), 1) << what;
}

// (The program takes the X server's news in at once, or 40 ms late as a busy one does: a window
// shown again while the news that the window manager mapped it is on its way asks nothing of the
// X server, and is lost to a withdrawal the window manager handles after.)
TEST(WmConversation, WindowsOpenedInQuickSuccessionEndAsTheProgramShowsThem) {
  for (const Manner& manner : kManners) {
    for (const int lag : kLagsMs) {
      for (const char* steps : kSequences) {
        for (const int apart : kApartMs) {
          for (const int newsMs : {1, 40}) {
          Desktop d = warmDesktop(manner, lag, newsMs);
          const std::string sequence(steps);
          for (std::size_t i = 0; i < sequence.size(); ++i) {
            if (i > 0) d.advance(apart);
            d.open(std::string(1, sequence[i]));
          }
          expectSettledInTime(d, std::string(manner.name) + " " + std::to_string(lag) + " ms late, " + sequence + " " +
                                  std::to_string(apart) + " ms apart, news " + std::to_string(newsMs) + " ms late");
          }
        }
      }
    }
  }
}

TEST(WmConversation, WindowManagerStoppedAndContinuedInBursts) {
  for (const Manner& manner : kManners) {
    if (manner.none) continue;
    for (const int lag : {0, 100}) {
      for (const char* steps : kSequences) {
        for (const int apart : kApartMs) {
          // (The program, as busy as the window manager, takes news in up to 300 ms late.)
          for (const int newsMs : {1, 40, 300}) {
            Desktop d = warmDesktop(manner, lag, newsMs);
            // Stopped 250 ms, running 20 ms, for three seconds from now.
            for (int from = d.now(); from < d.now() + 3000; from += 270) d.stopManager(from, 250);
            const std::string sequence(steps);
            for (std::size_t i = 0; i < sequence.size(); ++i) {
              if (i > 0) d.advance(apart);
              d.open(std::string(1, sequence[i]));
            }
            expectSettledInTime(d, std::string(manner.name) + " in bursts, " + std::to_string(lag) + " ms late, " +
                                    sequence + " " + std::to_string(apart) + " ms apart, news " +
                                    std::to_string(newsMs) + " ms late");
          }
        }
      }
    }
  }
}

// A, then B, opened while the window manager is stopped; once it has caught up, A opened again
// is shown within one round trip through it.
TEST(WmConversation, ShownAgainAfterTheWindowManagerWasStopped) {
  for (const Manner& manner : kManners) {
    if (manner.none) continue;
    for (const int lag : {0, 300}) {
      Desktop d = warmDesktop(manner, lag);
      d.stopManager(d.now(), 2000);
      d.open("A");
      d.advance(50);
      d.open("B");
      d.advance(3500);
      EXPECT_EQ(joined(d.differences()), "") << manner.name << " " << lag << " ms late: once caught up";
      const int opened = d.now();
      d.open("A");
      expectSettledInTime(d, std::string(manner.name) + " " + std::to_string(lag) + " ms late, A again");
      EXPECT_LE(d.lastChange() - opened, lag + 10) << manner.name;
    }
  }
}

// A showing asks the window manager for the map at once, whatever question about the window is
// still unanswered: the window is mapped in the window manager's first turn, or in its second
// where it drops a map that comes right behind a withdrawal of the same window (icewm): the map is
// made again once it has answered.
TEST(WmConversation, AShowingWaitsForNoAnswer) {
  for (const Manner& manner : kManners) {
    for (const int lag : {0, 300}) {
      for (const bool justHidden : {false, true}) {
        const std::string what = std::string(manner.name) + " " + std::to_string(lag) + " ms late" +
                                 (justHidden ? ", A hidden a moment before" : "");
        Desktop d = warmDesktop(manner, lag);
        if (justHidden) {
          d.open("A");
          d.settle();
          d.open("B");
          d.advance(1);
        }
        const int opened = d.now();
        d.open("A");
        const int turns = justHidden && manner.dropsMapBehindWithdrawal ? 2 : 1;
        d.advance(turns * (lag + 2) + (manner.mapsWhenIdle ? Desktop::kIdleMs : 0));
        EXPECT_TRUE(d.mapped("A")) << what << ": A mapped " << d.now() - opened << " ms after its opening";
        expectSettledInTime(d, what);
        // (B shown and hidden a moment apart may have to be withdrawn again.)
        if (!justHidden) {
          EXPECT_EQ(d.againSinceLastAct(), 0) << what;
        }
      }
    }
  }
}

// A window the program hides while the question asked at its map is unanswered takes no input
// from that moment and leaves the screen at once: withdrawn where it stands in no frame (so that
// nothing of it can be mapped again in place), veiled in a frame until the window manager has
// handled its news of the map, then withdrawn; it is never withdrawn later than one round trip
// through the window manager after that answer. The veil comes off as the window leaves the
// screen, whichever way, or as it is shown again: shown again before the answer, it is seen at
// once; destroyed with its frame meanwhile, it is made anew unveiled at its next showing.
TEST(WmConversation, AWindowHiddenWhileSettlingLeavesTheScreenAtOnce) {
  enum class Then { Nothing, ShownAgain, Destroyed };
  for (const Manner& manner : kManners) {
    if (manner.none) continue;
    for (const int lag : {100, 300, 1000}) {
      for (const int newsMs : {1, 40}) {
        for (const Then then : {Then::Nothing, Then::ShownAgain, Then::Destroyed}) {
          static const char* const kThen[] = {"", ", shown again at once", ", destroyed under it, then shown again"};
          const std::string what = std::string(manner.name) + " " + std::to_string(lag) + " ms late, news " +
                                   std::to_string(newsMs) + " ms late" + kThen[static_cast<int>(then)];
          Desktop d = warmDesktop(manner, lag, newsMs);
          d.open("A");
          for (int waited = 0; waited < 5000 && d.conversation("A").state() != WmConversation::State::Settling; ++waited) {
            d.advance(1);
          }
          ASSERT_EQ(d.conversation("A").state(), WmConversation::State::Settling) << what;
          ASSERT_TRUE(d.seen("A")) << what;
          d.open("B");
          EXPECT_FALSE(d.seen("A")) << what << ": hidden";
          if (!manner.reparents) {
            EXPECT_FALSE(d.mapped("A")) << what << ": hidden, in no frame";
          }
          switch (then) {
            case Then::Nothing:
              d.advance(2 * (lag + newsMs) + 10);
              EXPECT_FALSE(d.mapped("A")) << what << ": withdrawn once its map's question is answered";
              break;
            case Then::ShownAgain:
              d.open("A");
              // (Where it was withdrawn at once, it is mapped again in the window manager's turn.)
              if (manner.reparents) {
                EXPECT_TRUE(d.seen("A")) << what;
              }
              break;
            case Then::Destroyed:
              d.destroyUnder("A");
              d.settle();
              d.open("A");
              break;
          }
          expectSettledInTime(d, what);
        }
      }
    }
  }
}

// A window the user minimised stays minimised, and comes back at its place when its opener shows
// it again: at once, or after another opener hid it meanwhile (fluxbox gives it back to the root
// window, WM_STATE left Iconic; mutter keeps it mapped, Iconic, until it is activated).
TEST(WmConversation, AMinimisedWindowHiddenAndShown) {
  for (const Manner& manner : kManners) {
    if (manner.none) continue;
    for (const int lag : {0, 300}) {
      for (const bool hiddenFirst : {true, false}) {
        for (const int apart : kApartMs) {
          if (!hiddenFirst && apart > 0) continue;
          const std::string what = std::string(manner.name) + " " + std::to_string(lag) + " ms late, " +
                                   (hiddenFirst ? "B opened, then A " + std::to_string(apart) + " ms later" : "A opened");
          Desktop d = warmDesktop(manner, lag);
          d.open("A");
          d.settle();
          d.minimise("A");
          d.settle();
          EXPECT_FALSE(d.seen("A")) << what << ": minimised";
          EXPECT_EQ(joined(d.differences()), "") << what << ": minimised";
          EXPECT_EQ(d.againSinceLastAct(), 0) << what << ": a minimised window is left minimised";
          // (Held shown by the window manager: unmapped, or as mutter leaves it, mapped.)
          EXPECT_EQ(d.conversation("A").state(),
                    d.mapped("A") ? WmConversation::State::Shown : WmConversation::State::Away)
              << what;
          if (hiddenFirst) {
            d.open("B");
            d.advance(apart);
          }
          d.open("A");
          expectSettledInTime(d, what);
          EXPECT_TRUE(d.seen("A")) << what;
        }
      }
    }
  }
}

// A window the window manager destroys with its frame is made anew and shown where the program
// shows it.
TEST(WmConversation, AWindowDestroyedUnderItIsMadeAnew) {
  for (const Manner& manner : kManners) {
    for (const int lag : {0, 300}) {
      const std::string what = std::string(manner.name) + " " + std::to_string(lag) + " ms late";
      Desktop d = warmDesktop(manner, lag);
      d.open("A");
      d.settle();
      d.destroyUnder("A");
      expectSettledInTime(d, what + ", shown");
      EXPECT_TRUE(d.mapped("A")) << what;
      d.open("B");
      d.settle();
      d.destroyUnder("A");
      d.settle();
      EXPECT_EQ(d.conversation("A").state(), WmConversation::State::Unmade) << what << ", hidden";
      d.open("A");
      expectSettledInTime(d, what + ", hidden and shown again");
    }
  }
}

// A window the window manager gives back to the root unmapped, leaving WM_STATE Normal on it
// (fluxbox), is lost: it is mapped again. One the window manager keeps Normal in its frame while
// the user looks at another desktop stays there, and comes back with the desktop.
TEST(WmConversation, LostOrOnAnotherDesktop) {
  for (const Manner& manner : kManners) {
    if (manner.none || !manner.reparents) continue;
    for (const int lag : {0, 300}) {
      const std::string what = std::string(manner.name) + " " + std::to_string(lag) + " ms late";
      Desktop d = warmDesktop(manner, lag);
      d.open("A");
      d.settle();
      d.loseUnder("A");
      expectSettledInTime(d, what + ", lost");
      EXPECT_TRUE(d.mapped("A")) << what << ", lost";
      d.switchDesktop(true);
      d.settle();
      EXPECT_FALSE(d.mapped("A")) << what << ", on another desktop";
      EXPECT_EQ(joined(d.differences()), "") << what << ", on another desktop";
      EXPECT_EQ(d.againSinceLastAct(), 0) << what << ", on another desktop";
      EXPECT_EQ(d.conversation("A").state(), WmConversation::State::Away) << what;
      d.switchDesktop(false);
      expectSettledInTime(d, what + ", back");
      EXPECT_TRUE(d.mapped("A")) << what << ", back";
    }
  }
}

// The user leaves for another desktop with the main window, as a pager moves both, while the
// window manager is stopped, and the program's openers show A: the program reads the main window's
// desktop as it was, the window manager not having handled the move yet, and A is taken up there or
// stays there. Once the window manager has caught up, A comes to the user's desktop, seen there,
// within one round trip through the window manager, the others off the screen. A starts shown,
// or left on a desktop the user went away from before (without the main window).
TEST(WmConversation, ShownAsTheUserLeavesWithTheMainWindow) {
  for (const Manner& manner : kManners) {
    if (manner.none || !manner.desktops) continue;
    for (const int lag : {0, 300}) {
      for (const bool leftBefore : {false, true}) {
        for (const char* steps : {"A", "BA", "ABA", "BABA"}) {
          for (const int apart : {0, 50}) {
            const std::string what = std::string(manner.name) + " " + std::to_string(lag) + " ms late, A " +
                                     (leftBefore ? "on a desktop the user left" : "shown") + ", " + steps + " " +
                                     std::to_string(apart) + " ms apart";
            Desktop d = warmDesktop(manner, lag);
            d.open("A");
            d.settle();
            if (leftBefore) {
              d.switchDesktop(true);
              d.settle();
            }
            d.stopManager(d.now(), 1000);
            d.leaveWithMainWindow();
            const std::string sequence(steps);
            for (std::size_t i = 0; i < sequence.size(); ++i) {
              d.advance(i > 0 ? apart : 10);
              d.open(std::string(1, sequence[i]));
            }
            expectSettledInTime(d, what);
            EXPECT_TRUE(d.seen("A")) << what;
          }
        }
      }
    }
  }
}

// Of the maps and withdrawals made again for one wish of the program, the most a window manager
// that will not do as asked may draw from it: a few round trips through the window manager, not
// an endless exchange.
constexpr int kMostMadeAgain = 3;

// A window the program hides that the window manager maps once more is withdrawn again; one it
// maps again at every withdrawal, or a moment after every answer it gives, is given up on: the
// exchange ends, kMostMadeAgain requests made again at the most for the one hiding.
TEST(WmConversation, AWindowManagerThatWillNotLetGo) {
  for (const int lag : {0, 300}) {
    // Mapped once more after the withdrawal: withdrawn again, within one round trip.
    Desktop d = warmDesktop(kManners[0], lag);
    d.open("A");
    d.settle();
    d.holdOn("A", 1);
    d.open("B");
    expectSettledInTime(d, std::to_string(lag) + " ms late, A mapped once more");
  }
  for (const Manner& manner : kManners) {
    if (manner.none) continue;
    for (const bool afterAnswers : {false, true}) {
      for (const int lag : {0, 300}) {
        for (const int newsMs : {1, 40}) {
          const std::string what = std::string(manner.name) + " " + std::to_string(lag) + " ms late, news " +
                                   std::to_string(newsMs) + " ms late, A mapped again " +
                                   (afterAnswers ? "after every answer" : "at every withdrawal");
          Desktop d = warmDesktop(manner, lag, newsMs);
          d.open("A");
          d.settle();
          if (afterAnswers) {
            d.holdOnAfterAnswers("A");
          } else {
            d.holdOn("A");
          }
          d.open("B");
          d.settle();
          EXPECT_EQ(joined(d.faults()), "") << what;
          EXPECT_LE(d.madeAgain("A"), kMostMadeAgain) << what;
        }
      }
    }
  }
}

// A window manager that will not keep a shown window: a moment after every answer it gives, it
// unmaps the window and gives it back to the root window, Normal still (what fluxbox does once).
// The window is mapped again, kMostMadeAgain times at the most for the one showing, though every
// giving back tells of a window manager that may have gone.
TEST(WmConversation, AWindowManagerThatWillNotKeepAShownWindow) {
  for (const Manner& manner : kManners) {
    if (manner.none) continue;
    for (const int lag : {0, 300}) {
      for (const int newsMs : {1, 40}) {
        const std::string what =
            std::string(manner.name) + " " + std::to_string(lag) + " ms late, news " + std::to_string(newsMs) + " ms late";
        Desktop d = warmDesktop(manner, lag, newsMs);
        d.open("A");
        d.settle();
        d.loseAfterAnswers("A");
        // Shown again: brought to the front, a question asked, and the window lost at its answer.
        d.open("A");
        d.settle();
        EXPECT_EQ(joined(d.faults()), "") << what;
        EXPECT_GE(d.madeAgain("A"), 1) << what;
        EXPECT_LE(d.madeAgain("A"), kMostMadeAgain) << what;
      }
    }
  }
}

// A window manager that goes away, comes, or is replaced by another.

// How the window manager goes: killed as it runs, with nothing in its queue or with requests in it
// (where it answers late); killed while stopped, requests and questions in its queue; or replaced
// by another as it runs.
enum class Going { Killed, KilledBusy, KilledStopped, Replaced };
// What stands as it goes: the main window M shown and B opened (hiding A); M hidden, and B opened
// and minimised by the user; or B opened, the first window shown.
enum class Before { Shown, Minimised, FirstOpened };

struct Change {
  const Manner* old = nullptr;
  int lagMs = 0;
  int newsMs = 1;
  Going going = Going::Killed;
  Before before = Before::Shown;
  const Manner* next = nullptr;  // the window manager after it; none where null
  bool nextOnceSettled = false;  // the next one comes once the desktop without one has settled

  std::string text() const {
    static const char* const kGoing[] = {"killed", "killed with requests in its queue", "killed while stopped",
                                         "replaced"};
    static const char* const kBefore[] = {"M and B shown", "B minimised", "B the first window opened"};
    std::string out = std::string(old->name) + " " + std::to_string(lagMs) + " ms late, news " +
                      std::to_string(newsMs) + " ms late, " + kBefore[static_cast<int>(before)] + ", " +
                      kGoing[static_cast<int>(going)];
    if (going == Going::Replaced) return out + " by " + next->name;
    if (next == nullptr) return out + ", none after it";
    return out + ", " + next->name + " after it " + (nextOnceSettled ? "once settled" : "at once");
  }
};

// Every change tried: each window manager that leaves a trace of its going (it owns the selection,
// or its frames go with it) goes every way, with none after it, or each of the others after it at
// once or once the desktop has settled without one, or replaced by each that owns the selection.
std::vector<Change> everyChange() {
  std::vector<Change> out;
  std::vector<const Manner*> nexts{nullptr};
  for (const Manner& m : kManners) {
    if (!m.none) nexts.push_back(&m);
  }
  for (const Manner& old : kManners) {
    if (old.none || (!old.ownsSelection && !old.reparents)) continue;
    for (const int lag : {0, 300}) {
      for (const int newsMs : {1, 40}) {
        for (const Before before : {Before::Shown, Before::Minimised, Before::FirstOpened}) {
          for (const Going going : {Going::Killed, Going::KilledBusy, Going::KilledStopped, Going::Replaced}) {
            const bool busy = going == Going::KilledBusy || going == Going::KilledStopped;
            // (A window is minimised once the window manager has handled everything. A window
            // manager without the selection that frames none of the program's windows leaves no
            // trace of its going.)
            if (busy && (before == Before::Minimised || (before == Before::FirstOpened && !old.ownsSelection))) {
              continue;
            }
            for (const Manner* next : nexts) {
              Change c{&old, lag, newsMs, going, before, next};
              if (going == Going::Replaced) {
                if (old.ownsSelection && next != nullptr && next->ownsSelection) out.push_back(c);
                continue;
              }
              out.push_back(c);
              if (next != nullptr) {
                c.nextOnceSettled = true;
                out.push_back(c);
              }
            }
          }
        }
      }
    }
  }
  return out;
}

// The main window M, which no opener hides, at the bottom, and A, B and C, which hide each other;
// as `before` has it, M shown, then C, then A, everything handled; or nothing shown yet.
Desktop desktopBefore(const Manner& manner, int lagMs, int newsMs, Before before) {
  Desktop d(manner, lagMs, newsMs);
  d.addWindow("M", {60, 500}, true);
  d.addWindow("A", {100, 100});
  d.addWindow("B", {400, 120});
  d.addWindow("C", {700, 140});
  if (before == Before::FirstOpened) return d;
  if (before == Before::Shown) {
    d.open("M");
    d.settle();
  }
  for (const char* w : {"C", "A"}) {
    d.open(w);
    d.settle();
  }
  return d;
}

// Once everything has settled after the last change of window manager: every window as the
// program shows it, and where the model holds it (the model learnt where the X server or the
// window manager put it); nothing went wrong on the way; nothing waits for an answer; and the
// screen last changed, and the model last learnt, within one round trip through the window
// manager after the change (its news reaches the program, the question it asks is answered, and
// what it asks then is handled; without one, the X server answers at once).
void expectSettledAfterChange(Desktop& d, int lagMs, const std::string& what) {
  d.settle();
  EXPECT_EQ(joined(d.differences()), "") << what;
  EXPECT_EQ(joined(d.faults()), "") << what;
  for (const std::string& name : d.windowNames()) {
    EXPECT_FALSE(d.conversation(name).onItsWay()) << what << ": " << name << " still waits";
  }
  const int roundTrip = 2 * (d.newsMs() + lagMs) + Desktop::kIdleMs + 5;
  EXPECT_LE(d.lastChange() - d.changedAt(), roundTrip) << what << ": the screen last changed " << d.lastChange()
                                                       << " ms, the change at " << d.changedAt() << " ms";
  EXPECT_LE(d.lastLearned() - d.changedAt(), roundTrip) << what << ": the model last learnt " << d.lastLearned()
                                                        << " ms, the change at " << d.changedAt() << " ms";
}

// The change, and then A opened: it is shown where the program shows it, as at any time.
void runChange(const Change& c) {
  const std::string what = c.text();
  Desktop d = desktopBefore(*c.old, c.lagMs, c.newsMs, c.before);
  if (c.before != Before::Minimised) {
    if (c.going == Going::KilledStopped) d.stopManager(d.now(), 60000);
    d.open("B");
    if (c.going == Going::Killed || c.going == Going::Replaced) {
      d.settle();
    } else {
      d.advance(50);
    }
  } else {
    d.open("B");
    d.settle();
    d.minimise("B");
    d.settle();
  }
  if (c.going == Going::Replaced) {
    d.replaceManager(*c.next, c.lagMs);
  } else {
    d.killManager();
    if (c.next != nullptr) {
      if (c.nextOnceSettled) expectSettledAfterChange(d, 0, what + ": before the next came");
      d.startManager(*c.next, c.lagMs);
    }
  }
  expectSettledAfterChange(d, c.next != nullptr ? c.lagMs : 0, what);
  d.open("A");
  expectSettledInTime(d, what + ", then A opened");
}

// The X server tells of a window manager that goes, comes or takes another's place through the
// selection it owns; for one that owns none (twm) only its windows tell, taken out of its frames or
// into them. After every change, every window ends as the program shows it, where the model holds
// it, within a round trip, and nothing waits for an answer the old window manager never gave.
TEST(WmConversation, AWindowManagerGoesAwayComesOrIsReplaced) {
  for (const Change& c : everyChange()) {
    // (Below: one without the selection killed under a mapped window.)
    if (!c.old->ownsSelection && c.before != Before::Minimised) continue;
    runChange(c);
  }
}

// A window manager that owns no selection (twm) killed while windows are mapped in its frames:
// the X server unmaps each before it gives it back to the root window and maps it again, so the
// window is heard of as unmapped, not as shown, when it leaves its frame; its being given back
// to the root window unasked tells the program, which learns where it now stands.
TEST(WmConversation, AWindowManagerWithoutTheSelectionKilledUnderMappedWindows) {
  for (const Change& c : everyChange()) {
    if (!c.old->ownsSelection && c.before != Before::Minimised) runChange(c);
  }
}

// The conversation alone, fed the X server's news and the program's wishes one at a time: every
// state, and what it asks of the X server on the way.
class RecordingServer : public WmServer {
 public:
  std::string requests;  // what the conversation asked since last read, blank-separated
  int managerState_ = -1;
  std::uint64_t asked = 0;
  bool desktops = true;  // the window is shown on a desktop of the program's choosing

  std::string take() { return std::exchange(requests, ""); }

  void showThroughQt(ScreenPoint) override { say("show"); }
  void hideThroughQt() override { say("hide"); }
  void bringToFront() override { say("front"); }
  void mapAgain() override { say("map-again"); }
  void withdrawAgain() override { say("withdraw-again"); }
  void dropNative() override { say("drop"); }
  void veil() override { say("veil"); }
  void unveil() override { say("unveil"); }
  void placeFrame(ScreenPoint) override { say("place"); }
  std::optional<int> frameBorder() override { return 0; }
  std::optional<Standing> standing() override { return Standing{{10, 10}, 0}; }
  int managerState() override { return managerState_; }
  std::uint64_t ask() override {
    say("ask");
    return ++asked;
  }
  void learn(ScreenPoint) override { say("learn"); }
  void forgetManager() override { say("forget"); }
  bool toUsersDesktop() override {
    if (desktops) say("desktop");
    return desktops;
  }

 private:
  void say(const char* what) { requests += (requests.empty() ? "" : " ") + std::string(what); }
};

TEST(WmConversation, StateTable) {
  using S = WmConversation::State;
  struct Step {
    const char* act;  // a wish or a piece of news; "taken" once Qt has taken the news in
    S state;
    const char* requests;
  };
  struct Row {
    const char* what;
    std::vector<Step> steps;
    bool desktops = true;  // shown on a desktop of the program's choosing
  };
  // Each row starts from a window never shown, at {10, 10} whenever shown.
  const Row rows[] = {
      {"shown, mapped, settled",
       {{"show", S::MapAsked, "show ask"},
        {"mapped", S::Settling, "ask"},
        {"taken", S::Settling, ""},
        {"answered", S::Shown, ""},
        {"taken", S::Shown, ""}}},
      {"hidden once settled",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"hide", S::Withdrawn, "hide ask"}, {"unmapped", S::Withdrawn, ""}, {"taken", S::Withdrawn, ""}}},
      {"hidden while settling, in no frame: withdrawn at once",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"hide", S::Withdrawn, "hide ask"},
        {"answered", S::Withdrawn, ""}}},
      {"hidden while settling, in a frame: veiled, withdrawn once answered",
       {{"show", S::MapAsked, "show ask"},
        {"framed", S::MapAsked, ""},
        {"mapped", S::Settling, "ask"},
        {"hide", S::Settling, "veil"},
        {"hide", S::Settling, ""},
        {"answered", S::Shown, ""},
        {"taken", S::Withdrawn, "hide unveil ask"},
        {"show", S::MapAsked, "show ask"}}},
      {"veiled and shown again before the answer",
       {{"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"mapped", S::Settling, "ask"},
        {"hide", S::Settling, "veil"}, {"show", S::Settling, "unveil front ask"}, {"answered", S::Shown, ""}}},
      // The veil comes off once the window is off the screen, whichever way it leaves it.
      {"veiled, then unmapped by the window manager: let go of, and unveiled",
       {{"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"mapped", S::Settling, "ask"},
        {"hide", S::Settling, "veil"}, {"unmapped", S::MapAsked, ""}, {"taken", S::Unmade, "drop unveil"},
        {"show", S::MapAsked, "show ask"}}},
      {"veiled, then destroyed with its frame: let go of, and unveiled",
       {{"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"mapped", S::Settling, "ask"},
        {"hide", S::Settling, "veil"}, {"destroyed", S::Destroyed, ""}, {"taken", S::Unmade, "drop unveil"}}},
      {"veiled as the window manager changes: veiled until the question asked again is answered",
       {{"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"mapped", S::Settling, "ask"},
        {"hide", S::Settling, "veil"}, {"manager", S::Settling, "forget ask"}, {"taken", S::Settling, ""},
        {"answered", S::Shown, ""}, {"taken", S::Withdrawn, "hide unveil ask"}}},
      {"hidden before mapped: let go of",
       {{"show", S::MapAsked, "show ask"}, {"hide", S::Unmade, "drop"}, {"show", S::MapAsked, "show ask"}}},
      {"unmapped behind the program's back, not held: mapped again",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"unmapped", S::MapAsked, ""}, {"taken", S::MapAsked, "map-again ask"}}},
      {"minimised (Iconic): away, and shown again",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"iconic", S::Shown, ""}, {"unmapped", S::MapAsked, ""}, {"taken", S::Away, ""},
        {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""}}},
      {"hidden while away: let go of",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"iconic", S::Shown, ""}, {"unmapped", S::MapAsked, ""}, {"taken", S::Away, ""}, {"hide", S::Unmade, "drop"}}},
      {"mapped again after its withdrawal: withdrawn again, kMostAgain times at the most",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"hide", S::Withdrawn, "hide ask"},
        {"mapped", S::MappedHidden, ""}, {"taken", S::WithdrawalAsked, "withdraw-again ask"},
        {"unmapped", S::Withdrawn, ""},
        {"mapped", S::MappedHidden, ""}, {"taken", S::WithdrawalAsked, "withdraw-again ask"},
        {"unmapped", S::Withdrawn, ""},
        {"mapped", S::MappedHidden, ""}, {"taken", S::WithdrawalAsked, "withdraw-again ask"},
        {"unmapped", S::Withdrawn, ""},
        {"mapped", S::MappedHidden, ""}, {"taken", S::MappedHidden, ""},
        {"show", S::MapAsked, "drop show ask"}}},
      {"destroyed while shown: made anew",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"destroyed", S::Destroyed, ""}, {"taken", S::MapAsked, "drop show ask"}}},
      {"destroyed while hidden: let go of",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"hide", S::Withdrawn, "hide ask"}, {"destroyed", S::Destroyed, ""}, {"taken", S::Unmade, "drop"}}},
      {"a new window manager: asked again, what was known of the old one forgotten",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"manager", S::Shown, "forget ask"}}},
      // Off the screen once the window manager has caught up with a showing: put on the user's
      // desktop as it is looked at, once for the showing; not where it was mapped since.
      {"taken up off the screen, no state written: on the user's desktop, and mapped again",
       {{"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"answered", S::MapAsked, ""},
        {"taken", S::MapAsked, "desktop map-again ask"}, {"answered", S::MapAsked, ""},
        {"taken", S::MapAsked, "map-again ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""}}},
      {"held off the screen (Iconic): on the user's desktop, away until mapped",
       {{"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"iconic", S::MapAsked, ""},
        {"answered", S::MapAsked, ""}, {"taken", S::Away, "desktop ask"}, {"answered", S::Away, ""},
        {"taken", S::Away, ""}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""}}},
      {"away and shown again: on the user's desktop once caught up, once for each showing",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"iconic", S::Shown, ""}, {"unmapped", S::MapAsked, ""}, {"taken", S::Away, ""},
        {"show", S::Away, "front ask"}, {"taken", S::Away, ""}, {"answered", S::Away, ""},
        {"taken", S::Away, "desktop ask"}, {"answered", S::Away, ""}, {"taken", S::Away, ""},
        {"show", S::Away, "front ask"}, {"answered", S::Away, ""}, {"taken", S::Away, "desktop ask"}}},
      {"mapped before the window manager caught up: no desktop asked",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"unmapped", S::MapAsked, ""},
        {"answered", S::MapAsked, ""}, {"taken", S::MapAsked, "map-again ask"}}},
      {"away, hidden and shown anew, taken up Iconic: on the user's desktop at the answer",
       {{"show", S::MapAsked, "show ask"}, {"mapped", S::Settling, "ask"}, {"answered", S::Shown, ""},
        {"iconic", S::Shown, ""}, {"unmapped", S::MapAsked, ""}, {"taken", S::Away, ""}, {"hide", S::Unmade, "drop"},
        {"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"answered", S::MapAsked, ""},
        {"taken", S::Away, "desktop ask"}}},
      {"shown on no desktop of the program's choosing: mapped again at once, as before",
       {{"show", S::MapAsked, "show ask"}, {"framed", S::MapAsked, ""}, {"answered", S::MapAsked, ""},
        {"taken", S::MapAsked, "map-again ask"}},
       false},
  };
  for (const Row& row : rows) {
    RecordingServer server;
    server.desktops = row.desktops;
    WmConversation c(server);
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      const Step& step = row.steps[i];
      const std::string act = step.act;
      if (act == "show") {
        c.show({10, 10});
      } else if (act == "hide") {
        c.hide();
      } else if (act == "mapped") {
        c.mapped();
      } else if (act == "unmapped") {
        c.unmapped();
      } else if (act == "destroyed") {
        c.destroyed();
      } else if (act == "framed") {
        c.reparented(true);
      } else if (act == "iconic") {
        server.managerState_ = 3;
        c.stateWritten();
      } else if (act == "answered") {
        c.answered(server.asked);
      } else if (act == "manager") {
        c.managerChanged();
      } else if (act == "taken") {
        c.newsTaken();
      }
      const std::string where = std::string(row.what) + ", step " + std::to_string(i + 1) + " (" + act + ")";
      EXPECT_EQ(c.state(), step.state) << where;
      EXPECT_EQ(server.take(), step.requests) << where;
    }
  }
}

// What the states are, step by step, under a window manager that answers a moment late.
TEST(WmConversation, States) {
  using S = WmConversation::State;
  Desktop d(kManners[0], 100);
  d.addWindow("A", {100, 100});
  d.addWindow("B", {400, 120});
  WmConversation& a = d.conversation("A");
  EXPECT_EQ(a.state(), S::Unmade);
  EXPECT_FALSE(a.onItsWay());
  d.open("A");
  EXPECT_EQ(a.state(), S::MapAsked);
  EXPECT_TRUE(a.onItsWay());
  d.settle();
  EXPECT_EQ(a.state(), S::Shown);
  EXPECT_FALSE(a.onItsWay());
  d.open("B");
  EXPECT_EQ(a.state(), S::Withdrawn);  // Qt holds a window it hides unmapped at once
  EXPECT_TRUE(a.onItsWay());
  d.settle();
  EXPECT_EQ(a.state(), S::Withdrawn);
  EXPECT_FALSE(a.onItsWay());
  // Moved before the window manager mapped it, and hidden: its native window is let go of, and
  // nothing of it is on its way.
  d.open("A");
  a.move({150, 150});
  EXPECT_EQ(a.state(), S::MapAsked);
  d.open("B");
  EXPECT_EQ(a.state(), S::Unmade);
  d.settle();
  EXPECT_FALSE(a.onItsWay());
  d.open("A");
  EXPECT_EQ(a.state(), S::MapAsked);
  d.settle();
  EXPECT_EQ(a.state(), S::Shown);
}

}  // namespace
}  // namespace lh::view
