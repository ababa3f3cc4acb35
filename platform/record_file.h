// The record file "bemo.log" beside the settings file, or, where that
// folder cannot be written, in "%LOCALAPPDATA%\bemo".
#pragma once

#include <string>

#include "data/record.h"
#include "platform/handles.h"

namespace bemo::win {

class RecordFile final : public RecordStore {
public:
    // `folder`: the settings file's folder, with a trailing separator (UTF-8);
    // `fallback`: the folder to use where that one cannot be written
    // (empty: the local application data folder's "bemo").
    explicit RecordFile(std::string folder, std::string fallback = {});

    bool Append(std::string_view line) override;
    int64_t Size() const override;
    void Rotate(int64_t limit) override;
    std::string ReadAll() const override;
    std::string Tail() const override;
    void MarkAlive(double dateTime) override;
    std::optional<double> LastAlive() const override;

    // The file lines go to (UTF-8), deciding the folder first if need be.
    std::string Path() const override;

private:
    // Chooses the folder once: the settings file's, when a file can be
    // opened there for appending.
    const std::wstring& Folder() const;
    // The mutex that the program's processes hold around an append or a
    // rename, opened at the first use.
    HANDLE Mutex() const;

    std::wstring primary_;
    std::wstring fallback_;
    mutable std::wstring folder_; // chosen, with a trailing separator
    mutable KernelHandle mutex_;
};

} // namespace bemo::win
