// The record: one line per event in a text file that the person who set
// the schedule reads (what happened, when, and when the tray was not
// running). Every process of the program appends to it; each line goes in
// one write, so lines of several processes never mix.
//
// A line is "YYYY-MM-DD HH:MM:SS<TAB>event<TAB>details<LF>" in local time,
// UTF-8. The event words are fixed (below); details never hold a password.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ports.h"

namespace bemo {

namespace event {
inline constexpr std::string_view kStart = "start";             // the tray started
inline constexpr std::string_view kExit = "exit";               // the tray ended by its exit command
inline constexpr std::string_view kSessionEnd = "session-end";  // log-off or shutdown ended the tray
inline constexpr std::string_view kNotRunning = "not-running";  // from ... to ...: the tray was not running
inline constexpr std::string_view kRemind = "remind";           // an advance reminder
inline constexpr std::string_view kRestStart = "rest-start";    // minutes
inline constexpr std::string_view kRestEnd = "rest-end";        // time, password, hibernate, shutdown, restarted
inline constexpr std::string_view kAction = "action";           // the mode, and the file of a run entry
inline constexpr std::string_view kPasswordWrong = "password-wrong"; // exit, cancel-shutdown, settings, pause, break
inline constexpr std::string_view kPause = "pause";             // minutes
inline constexpr std::string_view kResume = "resume";
inline constexpr std::string_view kSettingsSaved = "settings-saved";
inline constexpr std::string_view kClockJump = "clock-jump";    // the local time before and after
inline constexpr std::string_view kCancelShutdown = "cancel-shutdown";
} // namespace event

// Where a wrong password was typed.
namespace where {
inline constexpr std::string_view kExit = "exit";
inline constexpr std::string_view kCancelShutdown = "cancel-shutdown";
inline constexpr std::string_view kSettings = "settings";
inline constexpr std::string_view kPause = "pause";
inline constexpr std::string_view kBreak = "break";
} // namespace where

// "YYYY-MM-DD HH:MM:SS" of a date and time (days since 30 December 1899),
// to the second below.
std::string RecordTime(double dateTime);
// The same text read back; nullopt when it is not one.
std::optional<double> ParseRecordTime(std::string_view text);
// One whole line, LF included. Tabs and line breaks in the details become
// spaces, so a line is always one line of three fields.
std::string RecordLine(double dateTime, std::string_view event, std::string_view details);

struct RecordEntry {
    double time = 0;
    std::string event;
    std::string details;
};
// A line of the record (without its LF); nullopt for anything else.
std::optional<RecordEntry> ParseRecordLine(std::string_view line);
// Every line of a record file's content, oldest first; torn or foreign
// lines are left out.
std::vector<RecordEntry> ParseRecord(std::string_view content);

// The details of rest-start: the break's minutes, and for a window that
// came back for what was left of its break, "<minutes> (<seconds> s left)".
std::string RestStartDetails(int minutes, int64_t secondsLeft);
// The details of not-running: "from <time> to <time>".
std::string NotRunningDetails(double from, double to);

// The record file of the program. Appends are single writes; the file is
// renamed to its ".1" (replacing an older one) when it has reached its
// size, so the record never holds much more than twice that.
class RecordStore {
public:
    virtual ~RecordStore() = default;
    // Appends `line` in one write; false when it could not be written
    // (the line is then lost, and nothing else happens).
    virtual bool Append(std::string_view line) = 0;
    // The size of the current file in bytes (0 when there is none).
    virtual int64_t Size() const = 0;
    // Renames the current file to its ".1" once, however many processes
    // ask at the same moment, when it is still at least `limit` bytes.
    virtual void Rotate(int64_t limit) = 0;
    // The record's content: the older file, then the current one.
    virtual std::string ReadAll() const = 0;
    // The end of the record: at least its last whole line, when it has one.
    virtual std::string Tail() const = 0;
    // The moment the tray was last known alive, kept apart from the record.
    virtual void MarkAlive(double dateTime) = 0;
    virtual std::optional<double> LastAlive() const = 0;
    // Where the record is, for the user to open (UTF-8); empty when it is
    // not a file.
    virtual std::string Path() const { return {}; }
};

class Recorder {
public:
    static constexpr int64_t kRotateBytes = 1 << 20;

    Recorder(RecordStore* store, const Clock* clock) : store_(store), clock_(clock) {}
    // Writes one line at the clock's time; a store that cannot take it
    // costs nothing but the line.
    void Write(std::string_view event, std::string_view details = {});
    void WriteAt(double dateTime, std::string_view event, std::string_view details = {});

    // A tray starting: the span it was not running, when the record's last
    // line is neither an exit nor a session end, then `start`.
    void TrayStarted();
    // The tray is alive now: kept at most once in `kAliveEveryMs` of the
    // monotonic clock `monotonicMs`.
    void Alive(int64_t monotonicMs);
    static constexpr int64_t kAliveEveryMs = 5 * 60000;

private:
    RecordStore* store_;
    const Clock* clock_;
    int64_t lastAliveMs_ = INT64_MIN;
};

} // namespace bemo
