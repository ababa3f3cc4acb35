// Cost of one scheduler tick over 1,000 active entries: half power and run
// entries, half rest entries, all inside their windows and counting towards
// events that do not fall due during the run (the steady state of a tick).
// Measured once with a fixed clock (the tick's own work) and once with the
// system clock the tray uses.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "data/data.h"
#include "main/tick.h"
#include "main/tick_host_win.h"

namespace {

class NoSlot final : public bemo::SlotPort {
public:
    int32_t Read() const override { return 1; }
    int32_t Write(int32_t) override { return 1; }
};

// Counts what the tick asks for; nothing is started or carried out.
class Counting final : public bemo::TickHost, public bemo::SystemActions {
public:
    explicit Counting(bemo::TickHost* clock) : clock_(clock) {}
    double Now() const override { return clock_ ? clock_->Now() : 45000.5; }
    int64_t Monotonic() const override { return static_cast<int64_t>(Now() * 86400000.0); }
    void Start(std::string_view) override { ++calls; }
    void RunAndWait(std::string_view) override { ++calls; }
    void Sleep(int) override { ++calls; }
    void TimedShutdown() override { ++calls; }
    void ImmediateShutdown() override { ++calls; }
    void ForcedRestart() override { ++calls; }
    void CancelShutdown() override { ++calls; }
    void Hibernate() override { ++calls; }
    void Standby() override { ++calls; }
    void ForcedLogoff() override { ++calls; }
    void RunFile(std::string_view) override { ++calls; }
    void CloseAllWindows() override { ++calls; }
    void ShowDesktop() override { ++calls; }
    long calls = 0;

private:
    bemo::TickHost* clock_;
};

const std::string kMessage = "休息一下";
const std::string kNoPicture = "0";
const std::string kMusic = "D:\\music\\end.mp3";
const std::string kProgram = "C:\\x\\a.exe";

void Fill(bemo::TdataM& data, int entries) {
    data.ClearEntries();
    for (int i = 0; i < entries; ++i) {
        auto e = std::make_unique<bemo::TalRec>();
        const bool rest = i % 2 == 1;
        e->mode = static_cast<uint8_t>(rest ? bemo::AM_REMIND : bemo::AM_DORMANCY + (i / 2) % 6);
        e->dtmnext = 0;
        e->dtm1 = 0;
        e->dtm2 = 86399.0 / 86400.0;
        e->ibrmts = 1000; // minutes: counting, never due in the run
        e->irmts = 10;
        e->iwrmts = 2000;
        e->iticks = 1;
        e->dtmdue = 1e9; // announced, due long after the run
        e->sremind = kMessage;
        e->srmpic = kNoPicture;
        e->srunprg = rest ? kMusic : kProgram;
        data.AppendEntry(std::move(e));
    }
}

double MicrosecondsPerTick(bemo::TdataM& data, Counting& host, int ticks) {
    bemo::SchedulerTick tick(data, "C:\\bemo\\bemo.exe", host, host);
    for (int i = 0; i < 100; ++i) tick.Timer1Timer(); // warm-up
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) tick.Timer1Timer();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / ticks;
}

} // namespace

int main() {
    constexpr int kEntries = 1000;
    constexpr int kTicks = 20000;
    NoSlot slot;
    bemo::DataEnv env;
    env.slot = &slot;
    bemo::TdataM data(env);
    data.timerval = 1;

    Fill(data, kEntries);
    Counting fixed(nullptr);
    const double fixedUs = MicrosecondsPerTick(data, fixed, kTicks);

    Fill(data, kEntries);
    bemo::win::WinTickHost system;
    Counting real(&system);
    const double systemUs = MicrosecondsPerTick(data, real, kTicks);

    std::printf("scheduler tick, %d active entries, %d ticks\n", kEntries, kTicks);
    std::printf("  fixed clock:  %8.3f us per tick\n", fixedUs);
    std::printf("  system clock: %8.3f us per tick\n", systemUs);
    std::printf("  goal: < 20 us per tick; children started or actions taken: %ld\n", fixed.calls + real.calls);
    return (fixed.calls + real.calls) == 0 ? 0 : 1;
}
