#include "main/tick_host_win.h"

#include "data/outcome.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace bemo::win {

double WinTickHost::Now() const { return LocalNow(); }

int64_t WinTickHost::Monotonic() const { return MonotonicMs(); }

void WinTickHost::Start(std::string_view commandLine) { Ignore(StartDetached(commandLine)); }

void WinTickHost::RunAndWait(std::string_view commandLine) {
    ++waits_;
    Ignore(win::RunAndWait(commandLine));
    --waits_;
}

void WinTickHost::Sleep(int milliseconds) {
    ++waits_;
    SleepAnsweringSentMessages(RealMs(static_cast<uint32_t>(milliseconds < 0 ? 0 : milliseconds)));
    --waits_;
}

} // namespace bemo::win
