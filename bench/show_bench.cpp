// Time from starting a process to its window being visible: the reminder
// ("bemo.exe remind ...") against the minimal window program, in turns, in
// the same run. Usage: show_bench <bemo.exe> <minimal_window.exe> [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Find {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
};

BOOL CALLBACK EnumProc(HWND w, LPARAM lp) {
    auto* f = reinterpret_cast<Find*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != f->pid || !IsWindowVisible(w)) return TRUE;
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    if (lstrcmpW(cls, f->cls) != 0) return TRUE;
    f->found = w;
    return FALSE;
}

// Milliseconds from CreateProcess to a visible window of class `cls`, or a
// negative value when none showed within 20 s. The process is closed after.
double TimeToVisible(const std::wstring& commandLine, const wchar_t* cls) {
    // CreateProcessW may write into the command line buffer, so it gets a writable copy rather
    // than the caller's const string.
    std::wstring line = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The clock starts before CreateProcessW, so the time spent creating the process counts
    // towards the result.
    const auto start = Clock::now();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    Find f{pi.dwProcessId, cls, nullptr};
    double ms = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        EnumWindows(EnumProc, reinterpret_cast<LPARAM>(&f));
        if (f.found) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        // A process that exits without showing the window ends the wait at once instead of after
        // 20 s, and ms stays -1.
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    // The window is asked to close, and the process gets 5 s before it is killed, so that rounds
    // do not overlap.
    if (f.found) PostMessageW(f.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

struct Stats {
    double median, mean, min, max;
};

// Takes a copy, so sorting leaves the caller's order alone. It needs at least one value, which
// rounds >= 1 gives. For n = 4 the median is (v[1] + v[2]) / 2; for n = 5 it is v[2].
Stats Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    const size_t n = v.size();
    return Stats{n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, sum / n, v.front(), v.back()};
}

std::wstring Widen(const char* s) {
    // With length -1 the count includes the terminating null. A failed conversion returns 0 and
    // yields an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
    // Drops the terminator the conversion wrote, so the length is that of the text alone.
    w.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return w;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <bemo.exe> <minimal_window.exe> [rounds]\n", argv[0]);
        return 2;
    }
    const std::wstring bemo = Widen(argv[1]), minimal = Widen(argv[2]);
    // A count that is missing gives 20. A count that is zero, negative or not a number becomes 1,
    // so Summarise never gets an empty vector.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    const std::wstring remindLine =
        L"\"" + bemo + L"\" remind \"★注意★：再过 5 分钟,系统将强制休息 10 分钟\\n请注意保存文档\" 0 提前提醒 30";
    const std::wstring minimalLine = L"\"" + minimal + L"\"";

    // One warm-up of each, so both start from a warm wineserver and cache.
    TimeToVisible(remindLine, L"Tfm_remind");
    TimeToVisible(minimalLine, L"MinimalWindow");
    std::vector<double> r, m;
    for (int i = 0; i < rounds; ++i) {
        const double a = TimeToVisible(remindLine, L"Tfm_remind");
        const double b = TimeToVisible(minimalLine, L"MinimalWindow");
        // One window that fails to show ends the run with exit code 1, and no statistics are
        // printed.
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d: a window did not show\n", i + 1);
            return 1;
        }
        r.push_back(a);
        m.push_back(b);
    }
    const Stats sr = Summarise(r), sm = Summarise(m);
    std::printf("start to visible window, %d rounds (ms)\n", rounds);
    std::printf("  %-22s median %7.1f  mean %7.1f  min %7.1f  max %7.1f\n", "bemo.exe remind", sr.median, sr.mean,
                sr.min, sr.max);
    std::printf("  %-22s median %7.1f  mean %7.1f  min %7.1f  max %7.1f\n", "minimal window", sm.median, sm.mean,
                sm.min, sm.max);
    // A value above 1 means the reminder took longer than the minimal window; for example, medians
    // of 150 and 100 print 1.50.
    std::printf("  ratio of medians %.2f\n", sr.median / sm.median);
    return 0;
}
