/*
 * Reads the break's command line into a countdown and a show plan, and decides for each key and
 * each place check what the keyboard hook and the window do. Begin fixes the start time and the
 * tick counts; OnTick then takes ticks from the clock, not from the timer messages, and
 * MsToNextTick says when the next tick falls due. BreakKeyFilter keeps modifier and swallowed-down
 * state between calls, so it must see the key events in the order they come.
 */
#include "windows/rest_logic.h"

#include <optional>

#include "windows/remind_logic.h"

namespace bemo {

namespace {

// The seconds of argument 6 that a break of `minutes` lasts instead of its
// full length, or none.
std::optional<int64_t> SecondsLeftOf(int32_t minutes, std::string_view secondsLeft) {
    const auto seconds = ParseDecimal(secondsLeft);
    // Zero, a negative number, text that is not a number, or more than the full length gives none;
    // for example 3700 for a 60-minute break (3600 s).
    if (!seconds || *seconds < 1 || *seconds > int64_t{minutes} * 60) return std::nullopt;
    return *seconds;
}

} // namespace

RestCountdown::Start RestCountdown::Begin(int argCount, std::string_view length, std::string_view secondsLeft) {
    Start s;
    startMs_ = clock_.NowMs();
    ticksCounted_ = 0;
    musicStarted_ = false;
    if (argCount >= 2) {
        s.timerOn = true;
        s.writeRunning = true;
        const auto minutes = ParseDecimal(length);
        if (!minutes) {
            // The timer runs with both counts at 0: the first tick ends the break.
            total_ = left_ = 0;
            s.error = "\"" + std::string(length) + "\" 不是有效的整数值";
            return s;
        }
        // Six 10-second ticks to the minute: 5 minutes gives 30 ticks.
        total_ = static_cast<int64_t>(*minutes) * 6;
        if (const auto seconds = SecondsLeftOf(*minutes, secondsLeft)) {
            // The ticks are counted from a moment before the show, so that
            // the last one falls `seconds` after it.
            total_ = (*seconds + 9) / 10;
            startMs_ -= (total_ * 10 - *seconds) * 1000;
        }
    } else {
        // Ten ticks are set, but timerOn stays false, so OnTick runs only if the caller starts a
        // timer anyway.
        total_ = 10;
    }
    left_ = total_;
    return s;
}

RestCountdown::Tick RestCountdown::OnTick() {
    Tick t;
    const int64_t elapsed = clock_.NowMs() - startMs_;
    // An elapsed time below zero counts as no tick at all.
    const int64_t passed = elapsed > 0 ? elapsed / kRestTickMs : 0;
    if (passed <= ticksCounted_) return t; // the next 10 s are not full yet
    // A late message takes off every tick it missed: 35 s after the start, with 1 tick counted,
    // passed is 3 and left_ drops by 2.
    left_ -= passed - ticksCounted_;
    ticksCounted_ = passed;
    // Ends at zero or below, so a message that covers several last ticks ends the break once; with
    // counts of 0 after a bad length, the first tick ends it.
    if (left_ <= 0) {
        t.end = true;
        return t;
    }
    t.changed = true;
    t.secondsLeft = left_ * 10;
    // musicStarted_ keeps the music to one start; in a break of 5 ticks or fewer it starts on the
    // first tick.
    if (left_ <= kRestMusicTicks && !musicStarted_) {
        musicStarted_ = true;
        t.playMusic = true;
    }
    return t;
}

int64_t RestCountdown::MsToNextTick() const {
    // The due time of the next tick: with a start at 0 and 2 ticks counted, it is 30000.
    const int64_t due = startMs_ + (ticksCounted_ + 1) * kRestTickMs;
    const int64_t wait = due - clock_.NowMs();
    // A due time already past still gives 1 ms, so the caller always waits a positive time.
    return wait > 0 ? wait : 1;
}

RestShowPlan PlanRestShow(const CommandLine& args) {
    RestShowPlan p;
    const int n = args.Count();
    if (n > 2) {
        p.hasExtra = true;
        p.extraText = ExpandLineBreaks(args.Arg(3));
    }
    if (n > 3) {
        // An empty picture argument leaves hasPicture false but still copies the empty text.
        p.hasPicture = !args.Arg(4).empty();
        p.picture = args.Arg(4);
    }
    if (n > 4 && !IsNoFile(args.Arg(5))) {
        p.hasMusic = true;
        p.music = args.Arg(5);
    }
    return p;
}

bool BreakKeyFilter::Swallow(const Key& key) {
    // Index into swallowedDown_: Tab 0, Esc 1, F4 2.
    size_t slot = 0;
    switch (key.vk) {
    case vk::kLWin:
    case vk::kRWin: return true;
    case vk::kMenu:
    case vk::kLMenu:
    // The modifiers themselves always pass; only what was seen of them is noted.
    case vk::kRMenu: alt_.Note(key.down, key.timeMs); return false;
    case vk::kControl:
    case vk::kLControl:
    case vk::kRControl: ctrl_.Note(key.down, key.timeMs); return false;
    case vk::kTab: slot = 0; break;
    case vk::kEscape: slot = 1; break;
    case vk::kF4: slot = 2; break;
    default: return false;
    }
    // An up is swallowed only when its down was, and the slot is cleared, so a Tab whose down
    // passed also lets its up pass.
    if (!key.down) {
        const bool swallow = swallowedDown_[slot];
        swallowedDown_[slot] = false;
        return swallow;
    }
    // The system's flag or a down the filter saw in the last 1500 ms is enough.
    const bool alt = key.alt || alt_.Fresh(key.timeMs);
    const bool ctrl = key.ctrl || ctrl_.Fresh(key.timeMs);
    bool swallow = false;
    switch (key.vk) {
    case vk::kTab: swallow = alt; break;            // Alt+Tab, Alt+Shift+Tab
    case vk::kEscape: swallow = alt || ctrl; break; // Alt+Esc, Ctrl+Esc, Ctrl+Shift+Esc
    case vk::kF4: swallow = alt; break;             // Alt+F4
    }
    swallowedDown_[slot] = swallow;
    return swallow;
}

DesktopFollower::Step DesktopFollower::Check() {
    if (desktops_.OnUsersDesktop()) return Step::Here;
    if (desktops_.MoveToUsersDesktop()) return Step::Moved;
    const int64_t now = clock_.NowMs();
    // A window shown again at 1000 ms gets Wait at 1500 and is shown again at 2000.
    if (shownAgain_ && now - shownAgainMs_ < kShowAgainPauseMs) return Step::Wait;
    shownAgain_ = true;
    shownAgainMs_ = now;
    return Step::ShowAgain;
}

} // namespace bemo
