// Stand-ins for the platform in the tests of the logic: the settings
// store, the tray and the fuzz targets.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "data/data.h"
#include "data/record.h"

namespace bemo::testing {

// Texts pass through unchanged; no byte starts a two-byte character.
class IdentityCodec final : public AnsiCodec {
public:
    std::string ToUtf8(std::string_view ansi) const override { return std::string(ansi); }
    std::string FromUtf8(std::string_view utf8) const override { return std::string(utf8); }
    bool IsLeadByte(unsigned char) const override { return false; }
};

// A code page that holds ASCII only: every other character becomes "?".
class AsciiCodec final : public AnsiCodec {
public:
    std::string ToUtf8(std::string_view ansi) const override { return std::string(ansi); }
    std::string FromUtf8(std::string_view utf8) const override {
        std::string out;
        for (size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c >= 0xC0) {
                out += '?';
            }
        }
        return out;
    }
    bool IsLeadByte(unsigned char) const override { return false; }
};

class FakeClock final : public Clock {
public:
    double now = 45000.0; // a day in 2023, at midnight
    double Now() const override { return now; }
    void SetTimeOfDay(int h, int m, int s = 0) { now = 45000.0 + (h * 3600 + m * 60 + s) / 86400.0; }
};

// Hands out the queued values, then `fallback`; remembers the last bound.
class FakeRandom final : public RandomSource {
public:
    std::deque<uint32_t> queue;
    uint32_t fallback = 0;
    uint32_t lastBound = 0;
    uint32_t Below(uint32_t bound) override {
        lastBound = bound;
        if (queue.empty()) return fallback;
        const uint32_t v = queue.front();
        queue.pop_front();
        return v;
    }
};

class FakeSlot final : public SlotPort {
public:
    int32_t value = 0;
    int32_t Read() const override { return value; }
    int32_t Write(int32_t v) override {
        const int32_t old = value;
        value = v;
        return old;
    }
};

// A settings file in memory; nullopt = no file.
class FakeFile final : public FileStore {
public:
    std::optional<std::string> content;
    bool refuseWrites = false;
    bool unreadable = false;
    std::string reason = "拒绝访问。";
    Refusal refusal = Refusal::None; // how a refused write is refused
    std::string folder = "C:\\Program Files\\bemo";
    int replaced = 0;
    ReadResult Read() const override {
        ReadResult r;
        if (unreadable) {
            r.status = ReadResult::Status::Failed;
            r.error = reason;
        } else if (content) {
            r.status = ReadResult::Status::Ok;
            r.bytes = *content;
        }
        return r;
    }
    Outcome Replace(std::string_view bytes) override {
        if (refuseWrites) return {false, reason, refusal};
        content = std::string(bytes);
        ++replaced;
        return Outcome::Success();
    }
    std::string Folder() const override { return folder; }
};

// Everything a data module needs, wired together.
struct Bench {
    FakeSlot slot;
    FakeFile file;
    FakeClock clock;
    IdentityCodec codec;
    FakeRandom random;
    DataEnv Env() {
        DataEnv env;
        env.slot = &slot;
        env.file = &file;
        env.clock = &clock;
        env.codec = &codec;
        env.random = &random;
        return env;
    }
};

// The record in memory: the current file and its older one.
class MemoryRecord final : public RecordStore {
public:
    std::string current, older;
    bool refuse = false;
    int rotations = 0;
    std::optional<double> alive;
    int aliveWrites = 0;

    bool Append(std::string_view line) override {
        if (refuse) return false;
        current += line;
        return true;
    }
    int64_t Size() const override { return static_cast<int64_t>(current.size()); }
    void Rotate(int64_t limit) override {
        if (static_cast<int64_t>(current.size()) < limit) return;
        older = std::move(current);
        current.clear();
        ++rotations;
    }
    std::string ReadAll() const override { return older + current; }
    std::string Tail() const override {
        const std::string all = ReadAll();
        return all.size() > 200 ? all.substr(all.size() - 200) : all;
    }
    void MarkAlive(double t) override {
        alive = t;
        ++aliveWrites;
    }
    std::optional<double> LastAlive() const override { return alive; }
    std::string path;
    std::string Path() const override { return path; }
};

inline double Hms(int h, int m, int s = 0) { return (h * 3600 + m * 60 + s) / 86400.0; }

} // namespace bemo::testing
