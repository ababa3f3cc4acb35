// Load and save of a settings file with 1,000 entries through the real
// settings file and code page, as the tray and the settings dialog do them.
// Prints the median (and the fastest) time per operation.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "alset/record_page.h"
#include "data/data.h"
#include "data/record.h"
#include "platform/record_file.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace {

// Keeps every load, save and record line at the same moment, so runs compare.
class FixedClock final : public bemo::Clock {
public:
    double Now() const override { return 45000.5; } // noon
};

// Returns 0, 1, 2, … modulo bound, so every random choice repeats the same way in each run.
class CountingRandom final : public bemo::RandomSource {
public:
    uint32_t Below(uint32_t bound) override { return next_++ % bound; }

private:
    uint32_t next_ = 0;
};

// Converts two performance-counter readings to milliseconds using the counter's frequency.
double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

// Runs op the given number of times and prints the middle and the smallest of the sorted samples.
// With 21 runs the median is element 10. runs must be at least 1.
void Measure(const char* what, int runs, const std::function<void()>& op) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        op();
        QueryPerformanceCounter(&b);
        times.push_back(Milliseconds(a, b));
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %7.3f ms   fastest %7.3f ms   (%d runs)\n", what, times[times.size() / 2],
                times.front(), runs);
}

} // namespace

int main() {
    constexpr int kEntries = 1000;
    constexpr int kRuns = 21;
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The process id in the folder name keeps runs that happen at the same time apart.
    const std::wstring folder = std::wstring(base) + L"bemo_settings_bench_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring ini = folder + L"\\bemo.ini";

    bemo::win::SettingsFile file = bemo::win::SettingsFile::AtPath(bemo::win::Narrow(ini));
    bemo::win::SystemAnsiCodec codec;
    FixedClock clock;
    CountingRandom random;
    bemo::DataEnv env;
    env.file = &file;
    env.clock = &clock;
    env.codec = &codec;
    env.random = &random;

    bemo::TdataM data(env);
    data.LoadSettings(false, false); // writes the factory password
    // Fields vary with i so each of the 1,000 entries differs. dtm values are fractions of a day:
    // i = 720 gives dtm1 0.5 and dtm2 810/1440.
    for (int i = 0; i < kEntries; ++i) {
        auto e = std::make_unique<bemo::TalRec>();
        e->mode = static_cast<uint8_t>(i % 8);
        e->bstop = i % 5 == 0 ? 1 : 0;
        e->dtm1 = (i % 1440) / 1440.0;
        e->dtm2 = ((i + 90) % 1440) / 1440.0;
        e->ibrmts = i % 15;
        e->irmts = 10;
        e->iwrmts = 60;
        e->sremind = "第" + std::to_string(i + 1) + "项：起来走走\\n喝口水，看看远处";
        e->srmpic = "C:\\图片\\风景" + std::to_string(i) + ".jpg";
        e->srunprg = i % 8 == 7 ? "C:\\程序\\记事本.exe" : "C:\\音乐\\结束.mp3";
        data.AppendEntry(std::move(e));
    }
    // A single save creates the file; if it fails, the run ends with exit code 1.
    const bemo::Outcome first = data.SaveEntries();
    if (!first) {
        std::printf("cannot write %s: %s\n", bemo::win::Narrow(ini).c_str(), first.error.c_str());
        return 1;
    }
    std::printf("settings file: %d entries, %zu bytes\n", kEntries, file.Read().bytes.size());

    bemo::TdataM reader(env);
    // The flag pairs pick what each caller loads, as the labels say. The count printed after each
    // line shows what the last run loaded.
    Measure("load, all entries (settings dialog)", kRuns, [&] { reader.LoadSettings(true, false); });
    std::printf("  entries loaded: %zu\n", reader.alList.size());
    Measure("load, active entries (tray service)", kRuns, [&] { reader.LoadSettings(true, true); });
    std::printf("  entries loaded: %zu\n", reader.alList.size());
    Measure("load, no entries (password dialog)", kRuns, [&] { reader.LoadSettings(false, false); });
    // Reloads all entries so that the save and password runs below work on the full list.
    reader.LoadSettings(true, false);
    Measure("save of all entries (one atomic replace)", kRuns, [&] {
        if (!reader.SaveEntries()) std::printf("save failed\n");
    });
    Measure("password change (one atomic replace)", kRuns, [&] { reader.ChangePassword("bemo"); });

    // One line of the record, as every process writes it: the size looked
    // at, the file opened, the line appended, the file closed.
    {
        bemo::win::RecordFile record(bemo::win::Narrow(folder) + "\\");
        bemo::Recorder recorder(&record, &clock);
        constexpr int kLines = 200;
        Measure("record, 200 lines (open, append, close each)", kRuns, [&] {
            for (int i = 0; i < kLines; ++i) recorder.Write(bemo::event::kRemind, "休息 5");
        });

        // The record page reading a full record: both files (about 2 MiB)
        // read, parsed and turned into the rows of 全部, newest first.
        const std::string line = bemo::RecordLine(45000.5, bemo::event::kRestEnd, "password");
        std::string full;
        while (full.size() < static_cast<size_t>(bemo::Recorder::kRotateBytes)) full += line;
        for (const wchar_t* name : {L"\\bemo.log.1", L"\\bemo.log"}) {
            // These writes go straight to the files, replacing the lines the recorder wrote above.
            HANDLE h = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD wrote = 0;
            WriteFile(h, full.data(), static_cast<DWORD>(full.size()), &wrote, nullptr);
            CloseHandle(h);
        }
        size_t rows = 0;
        // Only 5 runs, since each one reads and parses both full files.
        Measure("record page, 2 MiB (read, parse, rows)", 5, [&] {
            rows = bemo::RecordRows(bemo::ParseRecord(record.ReadAll()), 45000.5, bemo::RecordRange::All).size();
        });
        std::printf("  rows: %zu\n", rows);
        DeleteFileW((folder + L"\\bemo.log").c_str());
        DeleteFileW((folder + L"\\bemo.log.1").c_str());
    }

    // The files are deleted before the folder because RemoveDirectoryW removes only empty folders.
    DeleteFileW(ini.c_str());
    RemoveDirectoryW(folder.c_str());
    return 0;
}
