// The rest window's countdown and the fill-in of its show from the command
// line, free of any window so tests drive them with synthetic ticks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/cmdline.h"

namespace bemo {

// Values the rest window writes to the shared result slot.
inline constexpr int32_t kRestSlotOver = 1;       // count ran out, or password accepted
inline constexpr int32_t kRestSlotRunning = 2;    // the break is running
inline constexpr int32_t kRestSlotHibernate = 11; // "休眠" chosen
inline constexpr int32_t kRestSlotShutdown = 12;  // "关机" chosen

// Tick period of `Timer`, and ticks left when the music starts (50 s).
inline constexpr unsigned kRestTickMs = 10000;
inline constexpr int64_t kRestMusicTicks = 5;

// The design text of `labremind`.
inline constexpr char kRestDesignText[] =
    "请放心休息,休息完毕后会启动音乐通知您\r\n在左上角图上按鼠标右键可选择关机或者休眠";

// FTicksTotal / FTicksLeft and the tick rules.
class RestCountdown {
public:
    // Show steps 2 and 3 with the break length (argument 2).
    struct Start {
        bool timerOn = false;      // Timer enabled
        bool writeRunning = false; // 2 goes to the slot
        std::string error;         // the length is not an integer (counts stay 0)
    };
    Start Begin(int argCount, std::string_view length);

    struct Tick {
        bool end = false;       // write 1 and close
        int64_t secondsLeft = 0; // what labtm shows (when !end)
        bool playMusic = false; // 50 s left: the music or the system sound
    };
    Tick OnTick();

    int64_t TicksTotal() const { return total_; }
    int64_t TicksLeft() const { return left_; }

private:
    int64_t total_ = 0;
    int64_t left_ = 0;
};

// Show steps 4 to 6 as far as the command line decides them.
struct RestShowPlan {
    bool hasExtra = false;
    std::string extraText;   // argument 3, backslash-n pairs as CR LF
    bool hasPicture = false; // argument 4 given (the window checks that it exists)
    std::string picture;
    bool hasMusic = false;   // argument 5 longer than 3 characters
    std::string music;
};
RestShowPlan PlanRestShow(const CommandLine& args);

} // namespace bemo
