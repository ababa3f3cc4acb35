// Rules of the settings dialog that need no window: the list's cells, the
// memo's line breaks, the file-name editors' file name, the page choice from
// the command line, the layout per mode, the spin editors' values and the
// password change's checks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "data/outcome.h"
#include "data/values.h"
#include "launcher/cmdline.h"

namespace bemo {

// ---------------------------------------------------------------------------
// Texts.

// Every CR LF pair becomes the two characters backslash and "n" (how
// `sremind` is held); nothing is added at the end.
std::string MemoToStored(std::string_view memo);
// The memo shows `sremind` with ExpandLineBreaks (data/values.h).

// A time of day (fraction of a day) as "HH:MM:SS", 24-hour, rounded to the
// millisecond and then cut to the second. Values outside one day wrap.
std::string ListTimeText(double t);
struct Hms {
    int h = 0, m = 0, s = 0;
};
Hms SplitTimeOfDay(double t);
double TimeOfDay(int h, int m, int s);

// ---------------------------------------------------------------------------
// File-name editors: the text itself when it names an existing file;
// otherwise its first word, where words are separated by blanks, a pair of
// double quotes groups blanks into one word and the quotes are dropped.
std::string EditorFileName(std::string_view text, const std::function<bool(const std::string&)>& exists);
// The extension of a path, dot included ("" when the last part has no dot).
std::string FileExtension(std::string_view path);

// ---------------------------------------------------------------------------
// Spin editors: whole minutes 0..300, at most 3 characters.
inline constexpr int kSpinMin = 0;
inline constexpr int kSpinMax = 300;
inline constexpr int kSpinMaxChars = 3;
int ClampSpin(int64_t value);
// The value a spin editor holds for its text: a decimal number with the
// fraction cut off, limited to 0..300; text that is no number gives 0.
int SpinValueFromText(std::string_view text);

// ---------------------------------------------------------------------------
// Entry list rows.
struct RowCell {
    std::string text;
    int image = -1; // index in the image list, -1: none
};
struct RowContent {
    std::string caption; // first column
    int image = -1;       // row image
    std::vector<RowCell> cells; // columns 2..8; the rest columns are empty for modes other than 1
};
// Image list roles.
inline constexpr int kImageEnabled = 4;   // "启否" of a switched-on entry
inline constexpr int kImageDisabled = 5;  // "启否" of a switched-off entry
inline constexpr int kImageModeFirst = 6; // row image of mode 0 (6 + mode)
// A mode from a field that may hold anything: 0..7, anything else 0.
int SafeMode(int mode);
RowContent FillListItem(const TdataM& data, const TalRec& entry);
// The list's text for the days of an entry: 每天, 工作日, 周末, the day names
// in order (一三五), or 无 for none.
std::string WeekdaysText(uint8_t days);

// ---------------------------------------------------------------------------
// Layout per mode selector position.
struct ModeLayout {
    bool restControls = true; // labmplay, mplay, labirmts, irmts, labiwrmts, iwrmts
    bool runControls = true;  // labsrun, srunprg
    // Empty texts keep what the editors have.
    std::string labsrunCaption;
    std::string filter; // "description|patterns" pairs
    std::string title;  // browse dialog's title
};
// What the editors show before the layout step first runs.
ModeLayout DesignLayout();
ModeLayout LayoutForMode(int position);
// A "|"-separated filter as the open-file dialog takes it: pairs separated
// by NUL characters, ending with two NULs.
std::string FilterForDialog(std::string_view filter);

// ---------------------------------------------------------------------------
// Page choice from the command line (argument 2).
enum class PageSet {
    ScheduleAndPassword, // `alset` alone: pages 0 and 2 with their tabs
    SinglePage,          // a page number: that page alone, without tabs
    Autostart,           // "/auto": write the Run value and end
};
struct PageChoice {
    PageSet set = PageSet::ScheduleAndPassword;
    int page = 0; // the active page
};
inline constexpr int kPageSchedule = 0;
inline constexpr int kPagePause = 1;
inline constexpr int kPagePassword = 2;
inline constexpr int kPageRecord = 3;
PageChoice ChoosePages(const CommandLine& args);
// Whether the launcher asks for the password before the settings dialog.
bool SettingsNeedPassword(const CommandLine& args);

// ---------------------------------------------------------------------------
// Password change: the checks in their order, with the attempt counter.
enum class PasswordVerdict { TooManyTries, WrongOld, Mismatch, Empty, Accepted };
class PasswordAttempts {
public:
    // Tries at the old password before every press ends with TooManyTries.
    static constexpr int kMaxWrong = 5;
    PasswordVerdict Check(const std::string& oldText, const std::string& new1, const std::string& new2,
                          const std::function<bool(const std::string&)>& checkOld);
    int Wrong() const { return wrong_; }

private:
    int wrong_ = 0;
};
// The message for a refusal ("" for Accepted).
std::string PasswordMessage(PasswordVerdict v);

// The notice of a write of the settings file that failed; `what` is what
// was not saved ("设置", "新密码"). When the system refused the write, it
// names the folder that holds the file (`folder`) and what the user can
// do; any other failure is told by its reason, on a line of its own.
std::string UnsavedMessage(std::string_view what, const Outcome& failure, std::string_view folder);
// The notice shows its lines unbroken: a path in it goes on lines of at
// most this many units.
inline constexpr size_t kNoticePathUnits = 56;
// A path (UTF-8) on lines (CR LF) of at most `maxUnits` units, a Chinese
// character counting two and an ASCII character one, broken before a
// backslash; a part longer than a line stays whole.
std::string PathLines(std::string_view path, size_t maxUnits);

// ---------------------------------------------------------------------------
// Saving with administrator rights. When 保存退出 is refused because the
// folder or the file may not be written, the dialog offers to save with
// administrator rights: it writes what it would have saved to a file of
// its own, and a settings process started elevated (`alset /elevated
// "<file>"`) asks for the password and copies that file's entries into the
// settings file. A read-only file stays refused: its mark is the user's.
bool OffersElevatedSave(const Outcome& failedSave);

// What the elevated process did, told by its exit code.
enum class ElevatedResult {
    Saved,             // the entries are in the settings file
    WrongPassword,     // a wrong password: nothing saved
    PasswordCancelled, // the password dialog was cancelled: nothing saved
    Failed,            // the file could not be read or the save failed
};
int ExitCodeOf(ElevatedResult result);
// Any code that is none of the four (a process that did not get that far,
// another elevated save already running) counts as Failed.
ElevatedResult ElevatedResultOf(uint32_t exitCode);

// The elevated process's work after its password dialog, whose answer
// (slot value) is `passwordAnswer`: a refused password is recorded as at
// the settings dialog; an accepted one loads the entries of `entries` and
// saves them through `data`'s ordinary save (its password and other
// sections stay), records the save, and on failure leaves the reason
// (UTF-8) in `entries` for the dialog that waits.
ElevatedResult SaveElevated(TdataM& data, int32_t passwordAnswer, FileStore& entries);

// How the start of the elevated process went.
struct ElevatedRun {
    enum class Start { Ran, Cancelled, Failed };
    Start start = Start::Failed;
    uint32_t exitCode = 0; // when Ran
    std::string error;     // when Failed: the system's reason
};
// The notice after a save with administrator rights that did not save
// ("" when it saved); `reason` is what the elevated process left.
std::string ElevatedSaveMessage(const ElevatedRun& run, std::string_view reason);
inline constexpr char kElevatedSaveCaption[] = "以管理员身份保存";

// Messages of the dialog.
inline constexpr char kEmptyItemMessage[] = "错误:项目为空.";
// 修改确认 with no day of the week ticked.
inline constexpr char kNoDayMessage[] = "请至少选择一天。";
// 保存退出 with an entry on no day (`number` counts from 1, in list order).
std::string NoDayEntryMessage(size_t number);
inline constexpr char kRegistryErrorMessage[] = "regErr!!";

} // namespace bemo
