// The shared result slot, the instance guard and child processes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/ports.h"
#include "platform/handles.h"

namespace bemo::win {

// "bemoMap": 4 bytes of paging-file backed shared memory, mapped for the
// life of the object (the block handle stays open until the process ends).
class SharedSlot final : public SlotPort {
public:
    SharedSlot() = default;
    ~SharedSlot() override;
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    // Creates or opens the block and maps its view; fails (with the
    // system's reason) when there is no slot.
    Outcome Open();
    int32_t Read() const override;
    int32_t Write(int32_t value) override;

private:
    volatile int32_t* Value() const;

    KernelHandle mapping_;
    MappedView view_;
};

// Outcome of the instance guard.
enum class GuardResult { Passed, Refused, NameTooLong };

// Builds the guard name of a process ("ndmeu7euue833" without arguments,
// "faa82s_" + argument 1 otherwise; see GuardName for `arg2`) and takes the
// named mutex, held until the process ends. A second instance brings a
// window captioned with the guard name forward, if some program made one,
// and is refused.
GuardResult PassInstanceGuard(int argCount, std::string_view arg1, std::string_view arg2 = {});

// Full path of the running executable (UTF-8) and its folder with a trailing
// separator.
std::string ExePath();
std::string ExeFolder();
// The process's own command line, UTF-8.
std::string ProcessCommandLine();

// Starts a child with the whole command line and waits for its end: new
// process group, normal priority, no inherited handles, empty startup
// information, no time limit. False if the child could not be started.
// While it waits the thread answers messages that other threads and
// programs send to its windows (a broadcast never hangs on it); posted
// messages, timers and input wait in the queue.
bool RunAndWait(std::string_view commandLine);
// Sleep that answers sent messages in the same way; with `done`, it ends
// as soon as `done` says so after a sent message was answered.
void SleepAnsweringSentMessages(uint32_t milliseconds, bool (*done)(void*) = nullptr, void* context = nullptr);

// Starts a child as RunAndWait does and hands back its process; empty when
// it could not be started.
KernelHandle StartWaitedChild(std::string_view commandLine);
// Waits for `object` while the thread's messages, posted ones included, are
// dispatched as the message loop would (timers, input, sent messages). A
// WM_QUIT met on the way is posted again for the loop and ends the wait.
void WaitDispatchingMessages(HANDLE object);
// Milliseconds the machine has spent asleep or hibernated since it started.
int64_t SuspendedMs();
// Starts a child shown normally and does not wait (the reminders).
bool StartDetached(std::string_view commandLine);

} // namespace bemo::win
