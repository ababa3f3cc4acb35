#include "data/data.h"

#include <cmath>

#include <random>

#include "data/inifile.h"

namespace bemo {

namespace {

constexpr char kOpt[] = "OPT";
constexpr char kEntryPrefix[] = "ALSET";     // sections the load takes, case as written
constexpr char kEntryWritePrefix[] = "ALSET_"; // sections the save replaces, any case

uint8_t ModeOfWord(const std::string& word) {
    static constexpr const char* kWords[kModeCount] = {"",          "AM_REMIND", "AM_DORMANCY", "AM_WAIT",
                                                       "AM_POWEROFF", "AM_LOGOUT", "AM_REBOOT",   "AM_RUNPRG"};
    for (int m = 1; m < kModeCount; ++m)
        if (word == kWords[m]) return static_cast<uint8_t>(m);
    return AM_NONE;
}

// Entry sections that stand beyond the list of section names a load reads:
// the load never sees them (and the user never saw them).
std::vector<size_t> UnseenEntrySections(const IniDocument& doc) {
    const std::vector<size_t> listed = doc.ListedSections();
    std::vector<size_t> unseen;
    for (size_t i = listed.empty() ? 1 : listed.back() + 1; i < doc.SectionCount(); ++i)
        if (doc.SectionName(i).substr(0, 5) == kEntryPrefix) unseen.push_back(i);
    return unseen;
}

uint32_t FallbackKey() {
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<uint32_t>(0, 254)(gen);
}

} // namespace

std::string ScrambleText(std::string_view bytes, int direction, RandomSource* random) {
    std::string out;
    if (direction == 0) {
        const uint32_t drawn = random ? random->Below(255) : FallbackKey();
        const auto key = static_cast<uint8_t>(drawn % 255);
        out.reserve(bytes.size() + 1);
        for (size_t i = 0; i < bytes.size(); ++i)
            out += static_cast<char>(static_cast<uint8_t>((i + 1) & 0xFF) ^ static_cast<uint8_t>(bytes[i]) ^ key);
        out += static_cast<char>(key);
        return out;
    }
    if (bytes.empty()) return out;
    const auto key = static_cast<uint8_t>(bytes.back());
    out.reserve(bytes.size() - 1);
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        out += static_cast<char>(static_cast<uint8_t>((i + 1) & 0xFF) ^ static_cast<uint8_t>(bytes[i]) ^ key);
    return out;
}

TdataM::TdataM(const DataEnv& env) : env_(env), recorder_(env.record, env.clock) {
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

std::string TdataM::ToAnsi(std::string_view utf8) const {
    return env_.codec ? env_.codec->FromUtf8(utf8) : std::string(utf8);
}

std::string TdataM::FromAnsi(std::string_view ansi) const {
    return env_.codec ? env_.codec->ToUtf8(ansi) : std::string(ansi);
}

bool TdataM::Representable(std::string_view utf8) const {
    return !env_.codec || env_.codec->ToUtf8(env_.codec->FromUtf8(utf8)) == utf8;
}

bool TdataM::LoadSettings(bool readEntries, bool activeOnly, bool savedSectionsOnly) {
    edpwd.clear();
    ClearEntries();
    loadError_.clear();
    passwordUnknown_ = false;
    wroteFactory_ = false;
    unseenEntries_ = 0;

    const ReadResult read = env_.file ? env_.file->Read() : ReadResult();
    const bool unreadable = read.status == ReadResult::Status::Failed;
    IniDocument doc(read.bytes, LeadBytesOf(env_.codec));
    auto text = [&](size_t section, std::string_view key) -> std::optional<std::string> {
        std::optional<std::string> v = doc.Value(section, key);
        if (v && !doc.Utf8()) v = FromAnsi(*v);
        return v;
    };

    bool ok = true;
    const std::string stored = text(doc.FindSection(kOpt), "edpwd").value_or(std::string());
    if (stored.empty() && unreadable) {
        // A file that exists but cannot be read is never replaced by one
        // holding only the factory password, and its password, unknown,
        // accepts nothing.
        ok = false;
        loadError_ = read.error;
        passwordUnknown_ = true;
    } else if (stored.empty()) {
        // The factory password goes to the file; the process that put it
        // there accepts any password until it loads again, so its user can
        // set one. When the file cannot take it (a folder the user may not
        // write to, a read-only file), the factory password is in force:
        // an unwritable file never opens the program to every password.
        doc.SetValue(kOpt, "edpwd", kFactoryStoredPassword);
        const Outcome written =
            env_.file ? env_.file->Replace(doc.Serialize()) : Outcome::Failure("没有设置文件。");
        if (written) {
            wroteFactory_ = true;
        } else {
            ok = false;
            loadError_ = written.error;
        }
    } else {
        edpwd = stored;
    }
    timerval = IntegerOr(text(doc.FindSection(kOpt), "timerval"), 1);
    if (!readEntries) return ok;

    unseenEntries_ = UnseenEntrySections(doc).size();
    const double nowDate = env_.clock ? env_.clock->Now() : 0.0;
    const double now = TimeOfDayOf(nowDate);
    for (const size_t i : doc.ListedSections()) {
        if (doc.SectionName(i).substr(0, 5) != kEntryPrefix) continue;
        if (savedSectionsOnly && doc.SectionName(i).substr(0, 6) != kEntryWritePrefix) continue;
        const std::string word = UpperAscii(text(i, "mode").value_or("AM_NONE"));
        const int32_t bstop = IntegerOr(text(i, "bstop"), 0);
        if (activeOnly && (word == "AM_NONE" || bstop == 1)) continue;

        TalRec* e = AppendEntry(std::make_unique<TalRec>());
        curAl = e;
        e->mode = ModeOfWord(word);
        e->dtm1 = TimeOr(text(i, "dtm1"), 0.0, env_.timeWords);
        e->dtm2 = TimeOr(text(i, "dtm2"), 0.0, env_.timeWords);
        e->ibrmts = IntegerOr(text(i, "ibrmts"), 0);
        e->irmts = IntegerOr(text(i, "irmts"), 0);
        e->iwrmts = IntegerOr(text(i, "iwrmts"), 0);
        e->sremind = text(i, "sremind").value_or(std::string());
        e->srmpic = text(i, "srmpic").value_or("0");
        e->srunprg = text(i, "srunprg").value_or(std::string());
        e->bstop = bstop;
        e->weekdays = ParseWeekdays(text(i, "weekdays"));

        // Window starts lie on the millisecond grid of the tick's clock, so a
        // tick at the start time counts as inside the window.
        e->dtmnext = OnMillisecondGrid(e->dtm1 - e->ibrmts / 1440.0);
        // A rest entry whose window has begun waits one rest interval from
        // now; when that would reach the window's end, its cycle for today is
        // over and it starts at the configured time on the next day.
        if (e->mode == AM_REMIND && e->iwrmts > 0 && now > e->dtmnext) {
            const double moved =
                OnMillisecondGrid(now + (static_cast<double>(e->iwrmts) - static_cast<double>(e->ibrmts)) / 1440.0);
            if (moved < e->dtm2) {
                e->dtmnext = moved;
                e->movedDay = static_cast<int64_t>(std::floor(nowDate));
            } else {
                e->restedDay = static_cast<int64_t>(std::floor(nowDate));
            }
        }
        if (e->mode == AM_RUNPRG && (e->srunprg.empty() || static_cast<unsigned char>(e->srunprg[0]) < 32))
            e->mode = AM_NONE;
        e->iticks = 0;
        e->dtmlast = 0;
    }
    return ok;
}

Outcome TdataM::SaveEntries() {
    if (!env_.file) return Outcome::Failure("没有设置文件。");
    return SaveEntriesTo(*env_.file);
}

Outcome TdataM::SaveEntriesTo(FileStore& target) {
    if (!env_.file) return Outcome::Failure("没有设置文件。");
    const ReadResult read = env_.file->Read();
    if (read.status == ReadResult::Status::Failed) return Outcome::Failure(read.error);
    IniDocument doc(read.bytes, LeadBytesOf(env_.codec));
    // Entries that no load could read would go with the erased sections.
    size_t unseen = 0;
    for (const size_t i : UnseenEntrySections(doc))
        if (doc.SectionName(i).substr(0, 6) == kEntryWritePrefix) ++unseen;
    if (unseen > 0)
        return Outcome::Failure("设置文件里有 " + std::to_string(unseen) +
                       " 项定时超出了能读入的范围，保存会删除它们，未保存。");
    doc.EraseSectionsWithPrefix(kEntryWritePrefix);

    int n = 0;
    for (const auto& e : alList) {
        ++n;
        const std::string number = std::to_string(n);
        auto toFile = [&](std::string_view t) { return doc.Utf8() ? std::string(t) : ToAnsi(t); };
        for (const std::string* t : {&e->sremind, &e->srmpic, &e->srunprg}) {
            if (!doc.Utf8() && !Representable(*t))
                return Outcome::Failure("第 " + number + " 项定时的文字含有本机代码页无法保存的字符，未保存。");
            if (IniDocument::EncodeLineBreaks(toFile(*t)).size() > IniDocument::kValueBytes)
                return Outcome::Failure("第 " + number + " 项定时的文字太长（最多 2047 字节），未保存。");
        }
        IniDocument::KeyValues keys;
        keys.reserve(11);
        keys.emplace_back("mode", toFile(modecodes[e->mode < kModeCount ? e->mode : 0]));
        keys.emplace_back("bstop", std::to_string(e->bstop));
        keys.emplace_back("dtm1", FormatTimeOfDay(e->dtm1));
        keys.emplace_back("dtm2", FormatTimeOfDay(e->dtm2));
        keys.emplace_back("ibrmts", std::to_string(e->ibrmts));
        if (e->mode == AM_REMIND) {
            keys.emplace_back("irmts", std::to_string(e->irmts));
            keys.emplace_back("iwrmts", std::to_string(e->iwrmts));
        }
        keys.emplace_back("sremind", toFile(e->sremind));
        keys.emplace_back("srmpic", toFile(e->srmpic));
        keys.emplace_back("srunprg", toFile(e->srunprg));
        // An entry of every day is saved as it always was.
        if (e->weekdays != kEveryDay) keys.emplace_back("weekdays", FormatWeekdays(e->weekdays));
        doc.AppendSection(kEntryWritePrefix + number, keys);
    }
    // Every section must stay in the list of names that the load reads.
    if (doc.SectionNamesBytes() > IniDocument::kSectionNamesBytes - 1)
        return Outcome::Failure("定时项目太多，设置文件放不下，未保存。");
    return target.Replace(doc.Serialize());
}

Outcome TdataM::ChangePassword(std::string_view plain) {
    if (!env_.file) return Outcome::Failure("没有设置文件。");
    if (!Representable(plain)) return Outcome::Failure("密码含有本机代码页无法保存的字符。");
    std::string stored = EncodePassword(plain);
    // The stored form stays on its line however long the password is.
    std::erase_if(stored, [](char c) { return c == '\r' || c == '\n'; });
    if (stored.size() > IniDocument::kValueBytes) return Outcome::Failure("密码太长。");
    const ReadResult read = env_.file->Read();
    if (read.status == ReadResult::Status::Failed) return Outcome::Failure(read.error);
    IniDocument doc(read.bytes, LeadBytesOf(env_.codec));
    doc.SetValue(kOpt, "edpwd", stored);
    return env_.file->Replace(doc.Serialize());
}

std::string TdataM::EncodePassword(std::string_view plain) {
    return wbase64.Encode(ScrambleText(ToAnsi(plain), 0, env_.random));
}

bool TdataM::CheckPassword(std::string_view typed) const {
    if (passwordUnknown_) return false;
    if (wroteFactory_) return true;
    const std::string stored = edpwd.empty() ? std::string(kFactoryStoredPassword) : edpwd;
    const std::string plain = ScrambleText(wbase64.Decode(ToAnsi(stored)), 1, nullptr);
    return plain == ToAnsi(typed);
}

} // namespace bemo
