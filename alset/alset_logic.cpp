/*
 * Holds the settings dialog's rules that need no window: it converts memo text, times of day,
 * file-name editor text and spin text, builds list rows and mode layouts, picks the pages from the
 * command line, counts password attempts and words save failures. The elevated save is split over
 * two processes. The waiting dialog starts a second copy of the program. That copy runs
 * SaveElevated on the entries left in a temporary file and reports through its exit code.
 * ElevatedResultOf and ElevatedSaveMessage turn that code, and any reason written back into the
 * same file, into the dialog's message.
 */
#include "alset/alset_logic.h"

#include <cmath>

#include "data/slot_values.h"

namespace bemo {

// Each CR LF pair becomes the two characters backslash and n; a lone CR or LF is kept as it is, so
// "a\r\nb" is stored as "a\nb" with a literal backslash.
std::string MemoToStored(std::string_view memo) {
    std::string out;
    out.reserve(memo.size());
    for (size_t i = 0; i < memo.size(); ++i) {
        if (memo[i] == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else {
            out.push_back(memo[i]);
        }
    }
    return out;
}

Hms SplitTimeOfDay(double t) {
    constexpr int64_t kDayMs = 86400000;
    int64_t ms = std::llround(t * static_cast<double>(kDayMs));
    ms %= kDayMs;
    if (ms < 0) ms += kDayMs;
    const int64_t secs = ms / 1000;
    return Hms{static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60)};
}

// No wrapping is done here: 12:30:00 gives 45000 / 86400 = 0.520833.
double TimeOfDay(int h, int m, int s) { return (h * 3600.0 + m * 60.0 + s) / 86400.0; }

// Hours are already 0 to 23 after the wrap, so two digits each always fill the eight characters;
// 0.75 gives "18:00:00".
std::string ListTimeText(double t) {
    const Hms x = SplitTimeOfDay(t);
    char buf[16];
    buf[0] = static_cast<char>('0' + x.h / 10);
    buf[1] = static_cast<char>('0' + x.h % 10);
    buf[2] = ':';
    buf[3] = static_cast<char>('0' + x.m / 10);
    buf[4] = static_cast<char>('0' + x.m % 10);
    buf[5] = ':';
    buf[6] = static_cast<char>('0' + x.s / 10);
    buf[7] = static_cast<char>('0' + x.s % 10);
    return std::string(buf, 8);
}

// The whole text wins when it names an existing file, so an unquoted path with spaces still works.
// Otherwise the first word is taken, keeping spaces inside quotes and dropping the quote marks, so
// "C:\a b\x.exe" /s yields C:\a b\x.exe. An empty exists function skips the first test.
std::string EditorFileName(std::string_view text, const std::function<bool(const std::string&)>& exists) {
    const std::string whole(text);
    if (!whole.empty() && exists && exists(whole)) return whole;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string word;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ' ' && !quoted) break;
        word.push_back(c);
    }
    return word;
}

// The last of backslash, slash, colon and dot is found, and only a dot counts, so a dot in a
// folder name is not taken: "C:\a.b\c" gives an empty string, "x.MP3" gives ".MP3" with its case
// kept.
std::string FileExtension(std::string_view path) {
    const size_t cut = path.find_last_of("\\/:.");
    if (cut == std::string_view::npos || path[cut] != '.') return {};
    return std::string(path.substr(cut));
}

int ClampSpin(int64_t value) {
    if (value < kSpinMin) return kSpinMin;
    if (value > kSpinMax) return kSpinMax;
    return static_cast<int>(value);
}

// Leading spaces and one sign are allowed. Digits stop adding once the value reaches 1000000, so a
// long run of digits cannot overflow before the clamp. " 12.7 " gives 12; "12a", "" and "-" give
// kSpinMin; "-5" is clamped.
int SpinValueFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t v = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        if (v < 1000000) v = v * 10 + (text[i] - '0');
    }
    if (!digits) return kSpinMin;
    // A fraction is cut off; anything else after the digits spoils the number.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return kSpinMin;
    return ClampSpin(negative ? -v : v);
}

// An out-of-range mode is shown as position 0, so it never indexes modenames or the images out of
// bounds.
int SafeMode(int mode) { return mode >= 0 && mode < kModeCount ? mode : 0; }

// The caption and image come from the checked mode. The cells then follow the list's columns after
// the first: enabled, start, end, early reminder, rest, wait and weekdays.
RowContent FillListItem(const TdataM& data, const TalRec& entry) {
    const int mode = SafeMode(entry.mode);
    RowContent row;
    row.caption = data.modenames[static_cast<size_t>(mode)];
    row.image = kImageModeFirst + mode;
    // Only 1 switches an entry off; the tray service runs every other value.
    row.cells.push_back({" ", entry.bstop == 1 ? kImageDisabled : kImageEnabled});
    row.cells.push_back({ListTimeText(entry.dtm1), -1});
    row.cells.push_back({ListTimeText(entry.dtm2), -1});
    row.cells.push_back({std::to_string(entry.ibrmts), -1});
    // The rest columns hold numbers for rest entries only; for the others
    // they stay empty.
    const bool rest = mode == AM_REMIND;
    row.cells.push_back({rest ? std::to_string(entry.irmts) : std::string(), -1});
    row.cells.push_back({rest ? std::to_string(entry.iwrmts) : std::string(), -1});
    row.cells.push_back({WeekdaysText(entry.weekdays), -1});
    return row;
}

// Bits above the seven days are dropped first, and the named sets are tested before the days are
// listed. Bit 0 is Monday, so bits 0 and 2 give "一三".
std::string WeekdaysText(uint8_t days) {
    days &= kEveryDay;
    if (days == kEveryDay) return "每天";
    if (days == kWorkDays) return "工作日";
    if (days == kWeekend) return "周末";
    if (days == 0) return "无";
    static constexpr const char* kNames[7] = {"一", "二", "三", "四", "五", "六", "日"};
    std::string text;
    for (int d = 0; d < 7; ++d)
        if (days >> d & 1) text += kNames[d];
    return text;
}

std::string NoDayEntryMessage(size_t number) {
    return "第 " + std::to_string(number) + " 项定时没有选择星期，请至少选择一天。";
}

ModeLayout DesignLayout() {
    ModeLayout l;
    l.restControls = true;
    l.runControls = true;
    l.labsrunCaption = "运行程序: ";
    l.filter = "音乐文件 (*.mp3,*.wma)|*.mp3;*.wma";
    l.title = "音乐文件(mp3等)";
    return l;
}

// Only the rest mode and the run-program mode show any group; every other position hides both and
// fills no caption, filter or title.
ModeLayout LayoutForMode(int position) {
    ModeLayout l;
    if (position == AM_REMIND) {
        l.restControls = true;
        l.runControls = true;
        l.labsrunCaption = "到时音乐:";
        l.filter = "音乐文件 (*.mp3,*.wma,*.wav,*mid)|*.mp3;*.wma;*wav;*mid";
        l.title = "休息完毕提醒音乐";
    } else if (position == AM_RUNPRG) {
        l.restControls = false;
        l.runControls = true;
        l.labsrunCaption = "运行程序:";
        l.filter = "运行文件 (*.exe;*.lnk)|*.exe;*.lnk";
        l.title = "定时运行程序";
    } else {
        // Caption, filter and title stay as the last layout left them.
        l.restControls = false;
        l.runControls = false;
    }
    return l;
}

// The '|'-separated filter becomes the NUL-separated pairs that the Windows open-file dialog
// reads, ending in two NULs: "A|*.a" gives "A\0*.a\0\0\0".
std::string FilterForDialog(std::string_view filter) {
    std::string out(filter);
    for (auto& c : out)
        if (c == '|') c = '\0';
    out.push_back('\0');
    out.push_back('\0');
    return out;
}

PageChoice ChoosePages(const CommandLine& args) {
    // With fewer than two arguments the dialog shows the schedule and password pages; otherwise
    // the second argument picks the autostart set or one page.
    if (args.Count() < 2) return {PageSet::ScheduleAndPassword, kPageSchedule};
    const std::string& a = args.Arg(2);
    if (a == "/auto") return {PageSet::Autostart, kPageSchedule};
    // A decimal page number with an optional sign; anything else, and a
    // number that names no page, shows the schedule page.
    int page = kPageSchedule;
    size_t i = 0;
    bool negative = false;
    if (i < a.size() && (a[i] == '+' || a[i] == '-')) negative = a[i++] == '-';
    int64_t v = 0;
    // An empty argument is refused. The value stops growing at 100, so a long number cannot
    // overflow and still falls outside the page range. "+2" is accepted, while "-1", "x" and ""
    // show the schedule page.
    bool ok = i < a.size();
    for (; i < a.size() && ok; ++i) {
        if (a[i] < '0' || a[i] > '9') ok = false;
        else if (v < 100) v = v * 10 + (a[i] - '0');
    }
    if (ok && !negative && v >= kPageSchedule && v <= kPagePassword) page = static_cast<int>(v);
    return {PageSet::SinglePage, page};
}

// Only "/auto" as the second argument skips the password.
bool SettingsNeedPassword(const CommandLine& args) { return !(args.Count() >= 2 && args.Arg(2) == "/auto"); }

PasswordVerdict PasswordAttempts::Check(const std::string& oldText, const std::string& new1, const std::string& new2,
                                        const std::function<bool(const std::string&)>& checkOld) {
    // Once wrong_ exceeds kMaxWrong, every later call refuses without checking the old password.
    // Only wrong old passwords count; a mismatch or an empty new password costs no try.
    if (wrong_ > kMaxWrong) return PasswordVerdict::TooManyTries;
    if (!checkOld(oldText)) {
        ++wrong_;
        return PasswordVerdict::WrongOld;
    }
    if (new1 != new2) return PasswordVerdict::Mismatch;
    if (new1.empty()) return PasswordVerdict::Empty;
    return PasswordVerdict::Accepted;
}

std::string PasswordMessage(PasswordVerdict v) {
    switch (v) {
    case PasswordVerdict::TooManyTries:
        return "原密码输入错误次数太多!!!";
    case PasswordVerdict::WrongOld:
        return "原密码输入错误.";
    case PasswordVerdict::Mismatch:
        return "新密码二次输入不一致";
    case PasswordVerdict::Empty:
        return "新密码不能为空";
    case PasswordVerdict::Accepted:
        break;
    }
    // Accepted yields an empty text: there is nothing to show.
    return {};
}

// Parts are cut at each backslash and keep it at their start. A line breaks before a part that
// would pass maxUnits, but a single longer part stays whole.
std::string PathLines(std::string_view path, size_t maxUnits) {
    // Width in units of about half a Chinese character: ASCII one, every
    // other character two.
    auto units = [](std::string_view t) {
        size_t n = 0;
        for (const char c : t) {
            const auto b = static_cast<unsigned char>(c);
            // UTF-8 lead bytes count two, continuation bytes none, so a Chinese character counts
            // two. With a limit of 5, "C:\ab\cd" gives "C:\ab" (5 units), a line break, then
            // "\cd".
            if (b < 0x80) n += 1;
            else if (b >= 0xC0) n += 2;
        }
        return n;
    };
    std::string out, line;
    size_t from = 0;
    while (from < path.size()) {
        const size_t cut = path.find('\\', from + 1);
        const std::string_view part = path.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from);
        if (!line.empty() && units(line) + units(part) > maxUnits) {
            out += line + "\r\n";
            line.clear();
        }
        line += part;
        from = cut == std::string_view::npos ? path.size() : cut;
    }
    return out + line;
}

std::string UnsavedMessage(std::string_view what, const Outcome& failure, std::string_view folder) {
    // The path stands on lines of its own, short enough for the notice.
    std::string text(what);
    switch (failure.refusal) {
    case Refusal::Unwritable:
        // A standard user's copy under Program Files, a folder or file that
        // was locked: running with rights there, or a folder of one's own.
        return text + "未能保存：不能在文件夹\r\n" + PathLines(folder, kNoticePathUnits) +
               "\r\n里写入设置文件。请以管理员身份运行 bemo，\r\n或把 bemo 放到可以写入的文件夹。";
    case Refusal::ReadOnlyFile:
        return text + "未能保存：设置文件\r\n" + PathLines(std::string(folder) + "\\bemo.ini", kNoticePathUnits) +
               "\r\n是只读文件。请在它的属性里去掉“只读”，再试一次。";
    case Refusal::None:
        break;
    }
    // Any other failure shows the store's own error text.
    return text + "未能保存:\r\n" + failure.error;
}

// ---------------------------------------------------------------------------
// Saving with administrator rights.

bool OffersElevatedSave(const Outcome& failedSave) {
    // Only a failed save refused as Unwritable offers it; a read-only file is refused with its own
    // advice instead.
    return !failedSave && failedSave.refusal == Refusal::Unwritable;
}

namespace {
// Exit codes of the elevated process; none of them is one that the
// program's other ends give (0, or 2 and 3 from the start-up).
constexpr int kExitSaved = 40;
constexpr int kExitWrongPassword = 41;
constexpr int kExitPasswordCancelled = 42;
constexpr int kExitFailed = 43;
// The reason left for the waiting dialog stays short.
constexpr size_t kReasonMaxBytes = 1024;
} // namespace

int ExitCodeOf(ElevatedResult result) {
    switch (result) {
    case ElevatedResult::Saved: return kExitSaved;
    case ElevatedResult::WrongPassword: return kExitWrongPassword;
    case ElevatedResult::PasswordCancelled: return kExitPasswordCancelled;
    case ElevatedResult::Failed: break;
    }
    return kExitFailed;
}

// Any code not among the three, including 0 and a crash code, reads as Failed.
ElevatedResult ElevatedResultOf(uint32_t exitCode) {
    switch (exitCode) {
    case kExitSaved: return ElevatedResult::Saved;
    case kExitWrongPassword: return ElevatedResult::WrongPassword;
    case kExitPasswordCancelled: return ElevatedResult::PasswordCancelled;
    default: return ElevatedResult::Failed;
    }
}

// The temporary file carries the entries in and, on failure, the reason back out, cut to
// kReasonMaxBytes. A refused password is recorded before returning, and any answer other than
// accepted or refused counts as cancelled.
ElevatedResult SaveElevated(TdataM& data, int32_t passwordAnswer, FileStore& entries) {
    if (passwordAnswer == slot::kRefused) {
        data.Record().Write(event::kPasswordWrong, where::kSettings);
        return ElevatedResult::WrongPassword;
    }
    if (passwordAnswer != slot::kAccepted) return ElevatedResult::PasswordCancelled;

    auto fail = [&](const std::string& reason) {
        // What cannot be left is lost: the dialog then says it failed.
        Ignore(entries.Replace(reason.substr(0, kReasonMaxBytes)));
        return ElevatedResult::Failed;
    };
    // The entries as a load reads them from the sections that the dialog's
    // save wrote: the file holds what that save would have written, and
    // the sections it kept are the settings file's own.
    const ReadResult read = entries.Read();
    // A read that neither succeeds nor fails finds no entries and gets the fixed text.
    if (read.status != ReadResult::Status::Ok) return fail(read.status == ReadResult::Status::Failed
                                                               ? read.error
                                                               : std::string("没有找到要保存的设置。"));
    DataEnv env = data.Env();
    env.file = &entries;
    env.slot = nullptr;
    env.record = nullptr;
    // The entries are loaded into a separate TdataM reading the temporary file, so data's own list
    // is changed only after the load has worked and every entry fits.
    TdataM copy(env);
    copy.LoadSettings(true, false, true);
    if (copy.UnseenEntries() > 0) return fail("要保存的定时项目太多，未保存。");

    // The loaded entries are moved over, and the copy's emptied list is then cleared.
    data.ClearEntries();
    for (auto& e : copy.alList) data.AppendEntry(std::move(e));
    copy.alList.clear();
    const Outcome saved = data.SaveEntries();
    if (!saved) return fail(saved.error);
    data.Record().Write(event::kSettingsSaved, std::to_string(data.alList.size()));
    return ElevatedResult::Saved;
}

// A start that was cancelled or failed is worded first. After a run, the exit code decides, and an
// empty text means the save succeeded. Every failure adds the note that the changes are still in
// the dialog.
std::string ElevatedSaveMessage(const ElevatedRun& run, std::string_view reason) {
    const std::string kept = "\r\n修改仍在，可以再试。";
    switch (run.start) {
    case ElevatedRun::Start::Cancelled:
        return "已取消以管理员身份保存：设置未保存。" + kept;
    case ElevatedRun::Start::Failed:
        return "未能以管理员身份启动 bemo，设置未保存:\r\n" + run.error + kept;
    case ElevatedRun::Start::Ran:
        break;
    }
    switch (ElevatedResultOf(run.exitCode)) {
    case ElevatedResult::Saved: return std::string();
    case ElevatedResult::WrongPassword: return "密码错误：设置未保存。" + kept;
    case ElevatedResult::PasswordCancelled: return "没有输入密码：设置未保存。" + kept;
    case ElevatedResult::Failed: break;
    }
    // The reason is what the elevated process left; when it is empty, the general text stands
    // alone.
    if (reason.empty()) return "以管理员身份也未能保存设置。" + kept;
    return "以管理员身份也未能保存设置:\r\n" + std::string(reason) + kept;
}

} // namespace bemo
