// The rest window's countdown, the fill-in of its show from the command line,
// the choice of keys its keyboard hook swallows and what its check does when
// the window is on another virtual desktop, free of any window so tests
// drive them with a fake clock, synthetic keys and fake desktops.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/slot_values.h"
#include "launcher/cmdline.h"

namespace bemo {

// Tick period of `Timer`, and ticks left when the music starts (50 s).
inline constexpr int64_t kRestTickMs = 10000;
inline constexpr int64_t kRestMusicTicks = 5;

// The design text of `labremind`.
inline constexpr char kRestDesignText[] =
    "请放心休息,休息完毕后会启动音乐通知您\r\n在左上角图上按鼠标右键可选择关机或者休眠";

// A monotonic clock in milliseconds (the system's tick count): it never
// jumps with the wall clock and keeps running while the window's thread is
// busy.
class RestClock {
public:
    virtual ~RestClock() = default;
    virtual int64_t NowMs() const = 0;
};

// FTicksTotal / FTicksLeft and the tick rules. The ticks are counted on the
// clock from the start of the break, not by the timer messages that arrive:
// a timer message that comes before the next 10 s are full changes nothing,
// and one that comes late (a busy machine) counts every tick that has passed.
class RestCountdown {
public:
    explicit RestCountdown(const RestClock& clock) : clock_(clock) {}

    // The start of a break of the length of argument 2: whether the timer
    // runs and 2 goes to the slot; the break's time starts here.
    // `secondsLeft` (argument 6; empty when absent) is given when the tray
    // starts a break again after a hibernation or shut-down that did not
    // happen: a whole number from 1 to length × 60 makes the break last
    // that many seconds. Its ticks stay 10 s apart, the last one exactly
    // `secondsLeft` seconds after the start, so the first one comes after
    // the seconds beyond the last full 10 (or 10). Anything else in it
    // means the full break.
    struct Start {
        bool timerOn = false;      // Timer enabled
        bool writeRunning = false; // 2 goes to the slot
        std::string error;         // the length is not an integer (counts stay 0)
    };
    Start Begin(int argCount, std::string_view length, std::string_view secondsLeft = {});

    struct Tick {
        bool end = false;        // write 1 and close
        bool changed = false;    // at least one tick passed: labtm shows secondsLeft
        int64_t secondsLeft = 0; // what labtm shows (when changed)
        bool playMusic = false;  // 50 s left (or fewer, once): the music or the system sound
    };
    // A timer message: counts the ticks that have passed on the clock.
    Tick OnTick();
    // Milliseconds from now until the next tick is due (at least 1).
    int64_t MsToNextTick() const;

    int64_t TicksTotal() const { return total_; }
    int64_t TicksLeft() const { return left_; }

private:
    const RestClock& clock_;
    int64_t total_ = 0;
    int64_t left_ = 0;
    int64_t startMs_ = 0;
    int64_t ticksCounted_ = 0; // ticks already taken off left_
    bool musicStarted_ = false;
};

// What the window shows besides its countdown, as far as the command line
// decides it: the extra message, the caller's picture and the music.
struct RestShowPlan {
    bool hasExtra = false;
    std::string extraText;   // argument 3, backslash-n pairs as CR LF
    bool hasPicture = false; // argument 4 given (the window checks that it exists)
    std::string picture;
    bool hasMusic = false;   // argument 5 longer than 3 characters
    std::string music;
};
RestShowPlan PlanRestShow(const CommandLine& args);

// Virtual-key codes the keyboard filter knows.
namespace vk {
inline constexpr unsigned kTab = 0x09;
inline constexpr unsigned kControl = 0x11;
inline constexpr unsigned kMenu = 0x12; // Alt
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kLWin = 0x5B;
inline constexpr unsigned kRWin = 0x5C;
inline constexpr unsigned kF4 = 0x73;
inline constexpr unsigned kLControl = 0xA2;
inline constexpr unsigned kRControl = 0xA3;
inline constexpr unsigned kLMenu = 0xA4;
inline constexpr unsigned kRMenu = 0xA5;
} // namespace vk

// What the break's low-level keyboard hook lets through to the desktop.
// Swallowed: both Windows keys (down and up, so neither the Start menu nor
// any Windows-key shortcut such as Win+D, Win+M or Win+Down reaches the
// shell), Ctrl+Esc, Alt+Tab, Alt+Esc and Alt+F4. Every other key passes, so
// typing reaches the password edit. (Ctrl+Alt+Del never reaches a hook.)
class BreakKeyFilter {
public:
    struct Key {
        unsigned vk = 0;
        bool down = false;  // key down (or repeat), else key up
        bool alt = false;   // the system says Alt is down (LLKHF_ALTDOWN)
        bool ctrl = false;  // the system says Ctrl is down
        uint32_t timeMs = 0; // the event's time stamp
    };
    // True when the key is to be swallowed.
    bool Swallow(const Key& key);

    // How long a modifier's down (or its repeat) that the filter saw counts
    // when the system's state does not show it yet: longer than any
    // keyboard's delay before repeating.
    static constexpr uint32_t kModifierFreshMs = 1500;

private:
    // A modifier as the filter saw it pass. The system's own state is
    // updated only once every hook let the key pass, so a key that follows
    // at once may find it behind; and a release that happens elsewhere (on
    // the secure desktop of Ctrl+Alt+Del) never reaches the hook, so what
    // the filter saw counts only while it is fresh.
    struct Seen {
        bool held = false;
        uint32_t lastDownMs = 0;
        void Note(bool down, uint32_t t) {
            held = down;
            if (down) lastDownMs = t;
        }
        bool Fresh(uint32_t t) const { return held && t - lastDownMs < kModifierFreshMs; }
    };
    Seen alt_, ctrl_;
    // Tab, Esc and F4 whose down was swallowed: their up goes too.
    std::array<bool, 3> swallowedDown_{};
};

// The user's virtual desktops as the break sees them. On another virtual
// desktop than the one the user looks at, a window is neither hidden nor
// moved: the shell only keeps it from the screen (cloaks it), so the checks
// of its place find nothing wrong.
class VirtualDesktops {
public:
    virtual ~VirtualDesktops() = default;
    // False when the break's window is on another desktop than the user's
    // current one, or kept from the screen there.
    virtual bool OnUsersDesktop() = 0;
    // Moves the window to the user's current desktop; false when that could
    // not be done.
    virtual bool MoveToUsersDesktop() = 0;
};

// What each check of the break's place does about the virtual desktops:
// a window away from the user's desktop is moved to it, and when the move
// fails it is hidden and shown again (a window that is shown goes to the
// current desktop), at most once a second so that a window the shell keeps
// away does not blink.
class DesktopFollower {
public:
    enum class Step {
        Here,      // on the user's desktop: nothing to do
        Moved,     // was away, moved to the user's desktop
        ShowAgain, // was away and could not be moved: hide and show the window
        Wait,      // was away, could not be moved, and was shown again a moment ago
    };
    DesktopFollower(VirtualDesktops& desktops, const RestClock& clock) : desktops_(desktops), clock_(clock) {}
    Step Check();

    static constexpr int64_t kShowAgainPauseMs = 1000;

private:
    VirtualDesktops& desktops_;
    const RestClock& clock_;
    bool shownAgain_ = false;
    int64_t shownAgainMs_ = 0;
};

} // namespace bemo
