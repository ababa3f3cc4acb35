#include "windows/rest_logic.h"

#include "windows/remind_logic.h"

namespace bemo {

RestCountdown::Start RestCountdown::Begin(int argCount, std::string_view length) {
    Start s;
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
        total_ = static_cast<int64_t>(*minutes) * 6;
    } else {
        total_ = 10;
    }
    left_ = total_;
    return s;
}

RestCountdown::Tick RestCountdown::OnTick() {
    Tick t;
    --left_;
    if (left_ <= 0) {
        t.end = true;
        return t;
    }
    t.secondsLeft = left_ * 10;
    t.playMusic = left_ == kRestMusicTicks;
    return t;
}

RestShowPlan PlanRestShow(const CommandLine& args) {
    RestShowPlan p;
    const int n = args.Count();
    if (n > 2) {
        p.hasExtra = true;
        p.extraText = ExpandLineBreaks(args.Arg(3));
    }
    if (n > 3) {
        p.hasPicture = !args.Arg(4).empty();
        p.picture = args.Arg(4);
    }
    if (n > 4 && !IsNoFile(args.Arg(5))) {
        p.hasMusic = true;
        p.music = args.Arg(5);
    }
    return p;
}

} // namespace bemo
