#include "data/data.h"

namespace bemo {

TdataM::TdataM(const DataEnv& env) : env_(env) {
    modenames = {"无", "休息", "休眠", "待机", "关机", "注销", "重启", "运行程序"};
    modecodes = {"AM_NONE",   "AM_Remind", "AM_DORMANCY", "AM_WAIT",
                 "AM_POWEROFF", "AM_LOGOUT", "AM_REBOOT",   "AM_RUNPRG"};
    edpwd.clear();
}

TdataM::~TdataM() { ClearEntries(); }

int32_t TdataM::ReadSlot() const { return env_.slot ? env_.slot->Read() : 0; }

int32_t TdataM::WriteSlot(int32_t value) { return env_.slot ? env_.slot->Write(value) : 0; }

void TdataM::ClearEntries() {
    curAl = nullptr;
    alList.clear();
}

TalRec* TdataM::AppendEntry(std::unique_ptr<TalRec> entry) {
    alList.push_back(std::move(entry));
    return alList.back().get();
}

void TdataM::DeleteEntry(size_t index) {
    if (index >= alList.size()) return;
    if (curAl == alList[index].get()) curAl = nullptr;
    alList.erase(alList.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace bemo
