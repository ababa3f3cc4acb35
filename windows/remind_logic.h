// Rules of the notification windows that need no window: "no file" paths,
// decimal arguments, and the reminder's fill-in from its arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/values.h"
#include "launcher/cmdline.h"

namespace bemo {

// A picture or music path of 3 characters or fewer stands for no file
// (callers pass "0").
bool IsNoFile(std::string_view path);

// A decimal integer with an optional sign, surrounding blanks allowed;
// nullopt when the text is not one or does not fit 32 bits.
std::optional<int32_t> ParseDecimal(std::string_view text);

// What the reminder shows, worked out from ShowReminder's texts and the
// command line of its process.
struct ReminderPlan {
    std::string text;        // the message with its line breaks
    bool infoIcon = true;    // the built-in information icon instead of a file
    std::string pictureFile; // the file to load when !infoIcon
    bool autoClose = false;  // Timer1 runs
    int32_t seconds = 0;     // the auto-close counter
};

// Seconds used when argument 5 is not an integer.
inline constexpr int32_t kDefaultAutoCloseSeconds = 10;

// `args` null: no auto-close (the settings dialog's notices). Otherwise the
// counter is argument 5 when the line has more than 4 arguments.
ReminderPlan PlanReminder(std::string_view message, std::string_view picture, const CommandLine* args);

// The reminder's auto-close countdown (Timer1's counter).
class AutoCloseCounter {
public:
    explicit AutoCloseCounter(int32_t seconds) : left_(seconds) {}
    // One second passed; true when the window is to close now.
    bool Tick() {
        if (left_ > INT32_MIN) --left_;
        return left_ <= 0;
    }
    int32_t Left() const { return left_; }

private:
    int32_t left_;
};

} // namespace bemo
