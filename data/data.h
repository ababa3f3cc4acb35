// The data module: the schedule model every process creates first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ports.h"
#include "data/record.h"
#include "data/values.h"
#include "data/wbase64.h"

namespace bemo {

// Modes of a schedule entry.
enum Mode : uint8_t {
    AM_NONE = 0,
    AM_REMIND = 1,
    AM_DORMANCY = 2,
    AM_WAIT = 3,
    AM_POWEROFF = 4,
    AM_LOGOUT = 5,
    AM_REBOOT = 6,
    AM_RUNPRG = 7,
};
constexpr int kModeCount = 8;

// One schedule entry. Times of day are fractions of a day without date;
// `dtmlast` and `dtmdue` are full dates and times. Texts are UTF-8; line
// breaks in `sremind` are held as the two characters backslash and "n".
// `dtmnext`, `dtmlast`, `iticks`, `dtmdue`, `movedDay` and `restedDay` live
// only in the tray's memory and start afresh on every load.
struct TalRec {
    uint8_t mode = AM_NONE;
    double dtmnext = 0;
    double dtm1 = 0;
    double dtm2 = 0;
    double dtmlast = 0;
    int32_t ibrmts = 0;
    int32_t irmts = 0;
    int32_t iwrmts = 0;
    int32_t iticks = 0;
    std::string sremind;
    std::string srmpic;
    std::string srunprg;
    int32_t bstop = 0;
    // The days of the week the entry acts on (kEveryDay, ...): the day of
    // an event is the calendar day of its time `dtm1`.
    uint8_t weekdays = kEveryDay;
    // When the announced event is due: the moment of its reminder plus the
    // lead time. Meaningful while `iticks` counts.
    double dtmdue = 0;
    // The date whose window `dtmnext` was moved for (a rest rotation or a
    // late load); -1 while it holds the configured start. On a later date
    // the configured start holds again.
    int64_t movedDay = -1;
    // The entry does nothing in windows of this date and earlier: its cycle
    // for that day is over (a rotation or a late load that would have moved
    // its start past the window's end). Day numbers as in dates.
    int64_t restedDay = -1;
};

// What the data module needs from the platform. `slot` is required; the
// others are needed by the settings store and the password coding.
struct DataEnv {
    SlotPort* slot = nullptr;
    FileStore* file = nullptr;
    Clock* clock = nullptr;
    AnsiCodec* codec = nullptr;
    RandomSource* random = nullptr;
    // The record of events; none: nothing is recorded.
    RecordStore* record = nullptr;
    // The system's time separator and AM/PM designators, for reading times
    // that earlier versions wrote in the user's format.
    TimeWords timeWords;
};

// The stored form of the factory password, written by a load that finds
// no password in the settings file.
inline constexpr char kFactoryStoredPassword[] = "OT00MVo=";

// Scrambles (direction 0) or unscrambles (direction 1) password bytes. The
// key byte of a scramble is drawn uniformly from 0..254 from `random`.
std::string ScrambleText(std::string_view bytes, int direction, RandomSource* random);

class TdataM {
public:
    // DataModuleCreate: the empty list, the mode tables, no password.
    explicit TdataM(const DataEnv& env);
    // DataModuleDestroy: releases every entry.
    ~TdataM();
    TdataM(const TdataM&) = delete;
    TdataM& operator=(const TdataM&) = delete;

    Twbase64 wbase64;
    std::array<std::string, kModeCount> modenames;
    std::array<std::string, kModeCount> modecodes;
    TalRec* curAl = nullptr; // never owns its entry
    std::vector<std::unique_ptr<TalRec>> alList;
    std::string edpwd;       // stored password form, as read
    int32_t timerval = 0;

    int32_t ReadSlot() const;
    int32_t WriteSlot(int32_t value);

    // The record of events (a line each; nothing when the process has none).
    Recorder& Record() { return recorder_; }

    // Entry list operations that keep `curAl` valid.
    void ClearEntries();
    TalRec* AppendEntry(std::unique_ptr<TalRec> entry);
    void DeleteEntry(size_t index);

    // Reads the settings file: the password, the tick period and, when
    // `readEntries`, the schedule (without the entries that cannot act when
    // `activeOnly`). A file without a password gets the factory password,
    // and the process that wrote it accepts any password until it loads
    // again; returns false when that write failed (LoadError() gives the
    // reason), having read everything else all the same, and the factory
    // password is then the one in force.
    // With `savedSectionsOnly`, the schedule is read from the sections that
    // a save writes ("ALSET_" and a number) alone: the entries of a file
    // that a save made, without the sections it left as they were.
    bool LoadSettings(bool readEntries, bool activeOnly, bool savedSectionsOnly = false);
    const std::string& LoadError() const { return loadError_; }
    // Entry sections that the last load with `readEntries` could not see:
    // they stand beyond the list of section names that a load reads.
    size_t UnseenEntries() const { return unseenEntries_; }

    // Writes the schedule: every "ALSET_" section of the file is replaced by
    // one section per entry in list order; the rest of the file stays as it
    // is. The file is replaced in one step or, on failure, left as it was.
    // Refused when the file holds entry sections that no load can see, which
    // the save would erase unseen.
    Outcome SaveEntries();
    // The same save with the new content going to `target` instead of the
    // settings file (which is read, not written): the bytes the settings
    // file would get.
    Outcome SaveEntriesTo(FileStore& target);
    // Stores a new settings password (its stored form on one line); nothing
    // else in the file changes, and `edpwd` stays as loaded.
    Outcome ChangePassword(std::string_view plain);

    // The stored form of a password given in UTF-8: its bytes in the system
    // code page, scrambled with a fresh key, as Base64 text (with a CR LF
    // after every 76 characters).
    std::string EncodePassword(std::string_view plain);
    // Whether a typed password (UTF-8) matches the password in force: the
    // stored form `edpwd`, or the factory password while `edpwd` is empty.
    // Only the load that wrote the factory password into the file lets its
    // process accept every password; a file that could not be read
    // accepts none.
    bool CheckPassword(std::string_view typed) const;

    const DataEnv& Env() const { return env_; }

private:
    std::string ToAnsi(std::string_view utf8) const;
    std::string FromAnsi(std::string_view ansi) const;
    bool Representable(std::string_view utf8) const;

    DataEnv env_;
    Recorder recorder_;
    std::string loadError_;
    bool passwordUnknown_ = false; // the file could not be read
    bool wroteFactory_ = false;    // this load gave the file its factory password
    size_t unseenEntries_ = 0;
};

} // namespace bemo
