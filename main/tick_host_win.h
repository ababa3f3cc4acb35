// What the scheduler tick needs from Windows: the local clock, child
// processes and Sleep.
#pragma once

#include <windows.h>

#include "main/tick.h"

namespace bemo::win {

// The local clock to the millisecond, child processes and Sleep, the
// clocks and sleeps at the pace of the process's clock. Waits
// answer messages sent to the thread; Waiting() tells the window that such
// a message arrived while the tray waits, when it must not start anything.
class WinTickHost final : public TickHost {
public:
    double Now() const override;
    int64_t Monotonic() const override;
    void Start(std::string_view commandLine) override;
    void RunAndWait(std::string_view commandLine) override;
    void Sleep(int milliseconds) override;
    bool Waiting() const { return waits_ > 0; }

private:
    int waits_ = 0;
};

} // namespace bemo::win
