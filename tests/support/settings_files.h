// Settings files as the tests write and read them: texts in the system's
// code page, the stored password form, values and sections through the
// system's profile functions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/process_helpers.h"

namespace bemo::test {

// A text in the system's code page (GBK in the test prefix).
std::string ToAnsi(const std::wstring& w);
// The stored form of a password, the same for the same password in every
// run (a fixed key byte).
std::string StoredPassword(const std::string& plain);
// A value of the sandbox's settings file, "<absent>" when the key is not
// there.
std::string IniValue(const Sandbox& box, const char* section, const char* key);
// The section names of the sandbox's settings file, in file order.
std::vector<std::string> IniSections(const Sandbox& box);

// The autostart value ("zedororo" under the user's Run key), put back as it
// was when the guard goes.
class RunValueGuard {
public:
    RunValueGuard() : saved_(Read()) {}
    ~RunValueGuard();
    RunValueGuard(const RunValueGuard&) = delete;
    RunValueGuard& operator=(const RunValueGuard&) = delete;

    // The value; "<type n>" when it is not a string.
    static std::optional<std::wstring> Read();
    static void Write(const std::wstring& v);
    static void Delete();

private:
    std::optional<std::wstring> saved_;
};

} // namespace bemo::test
