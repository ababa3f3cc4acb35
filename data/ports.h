// Small interfaces through which the platform-free logic reaches the
// system. The program's Windows implementations live in platform/; tests
// substitute fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/outcome.h"

namespace bemo {

// The shared 32-bit result slot that every process of the program opens.
class SlotPort {
public:
    virtual ~SlotPort() = default;
    virtual int32_t Read() const = 0;
    // Stores the value and returns the one held before.
    virtual int32_t Write(int32_t value) = 0;
};

// Local date and time as days since 30 December 1899; the fraction is the
// time of day (1 minute = 1/1440).
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// Conversion between the program's UTF-8 texts and the system's ANSI code
// page, in which the settings file and password bytes are kept.
class AnsiCodec {
public:
    virtual ~AnsiCodec() = default;
    virtual std::string ToUtf8(std::string_view ansi) const = 0;
    virtual std::string FromUtf8(std::string_view utf8) const = 0;
    virtual bool IsLeadByte(unsigned char b) const = 0;
};

// A uniform random integer in [0, bound).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t Below(uint32_t bound) = 0;
};

// What a read of the settings file found.
struct ReadResult {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;  // the content when Ok
    std::string error;  // the system's reason when Failed, UTF-8
};

// The one settings file. Writers hand over the whole new content; the
// implementation replaces the old file atomically (old or new, never less).
class FileStore {
public:
    virtual ~FileStore() = default;
    // Missing when the file does not exist; Failed when it exists but cannot
    // be read (a writer must then leave it alone).
    virtual ReadResult Read() const = 0;
    // Fails with Refusal::Unwritable or Refusal::ReadOnlyFile when the
    // system refused the write for lack of permission or the file's mark.
    virtual Outcome Replace(std::string_view bytes) = 0;
    // The folder that holds the file, for telling the user (UTF-8, no
    // trailing separator).
    virtual std::string Folder() const = 0;
};

} // namespace bemo
