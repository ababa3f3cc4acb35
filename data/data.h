// The data module: the schedule model every process creates first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ports.h"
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
// `dtmlast` is a full date and time. Texts are UTF-8; line breaks in
// `sremind` are held as the two characters backslash and "n".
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
};

// What the data module needs from the platform. `slot` is required; the
// others are needed by the settings store and the password coding.
struct DataEnv {
    SlotPort* slot = nullptr;
    FileStore* file = nullptr;
    Clock* clock = nullptr;
    AnsiCodec* codec = nullptr;
    RandomSource* random = nullptr;
};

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

    // Entry list operations that keep `curAl` valid.
    void ClearEntries();
    TalRec* AppendEntry(std::unique_ptr<TalRec> entry);
    void DeleteEntry(size_t index);

    const DataEnv& Env() const { return env_; }

private:
    DataEnv env_;
};

} // namespace bemo
