/*
 * Turns the reminder's texts and command line into a ReminderPlan with no window involved.
 * Auto-close needs more than 4 arguments, with the seconds parsed from argument 5.
 */
#include "windows/remind_logic.h"

#include <charconv>

namespace bemo {

bool IsNoFile(std::string_view path) { return Utf8Length(path) <= 3; }

std::optional<int32_t> ParseDecimal(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars rejects a leading plus, so it is stripped here; "+-5" is then refused rather than
    // read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

ReminderPlan PlanReminder(std::string_view message, std::string_view picture, const CommandLine* args) {
    ReminderPlan plan;
    if (args && args->Count() > 4) {
        plan.autoClose = true;
        // Text such as "abc", or a number beyond 32 bits, gives kDefaultAutoCloseSeconds.
        plan.seconds = ParseDecimal(args->Arg(5)).value_or(kDefaultAutoCloseSeconds);
    }
    plan.infoIcon = IsNoFile(picture);
    if (!plan.infoIcon) plan.pictureFile = std::string(picture);
    plan.text = ExpandLineBreaks(message);
    return plan;
}

} // namespace bemo
