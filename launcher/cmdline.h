// Command-line grammar shared by every process of the program.
//
// Arguments are separated by runs of characters with codes 1..32. A double
// quote opens or closes a quoted stretch in which every character belongs to
// the argument; the quotes themselves are dropped, and quoted and unquoted
// pieces with nothing between them join into one argument. There is no
// escape character: a backslash is ordinary. `""` is an empty argument that
// keeps the positions of those after it. The text is a byte string (UTF-8 or
// a DBCS code page); multi-byte characters never contain the bytes the
// grammar looks at, so they are taken whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bemo {

// Splits a whole command line into its items, the first item (the program
// as the starter wrote it) included.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The arguments of a process: argument 0 is the executable's full path as
// the system reports it; 1..Count() come from the line after its first item.
class CommandLine {
public:
    CommandLine() = default;
    CommandLine(std::string exePath, std::string_view line);

    int Count() const { return static_cast<int>(args_.size()); }
    // Position 0 is the executable; a position beyond Count() reads as empty.
    const std::string& Arg(int i) const;
    const std::string& ExePath() const { return exe_; }

private:
    std::string exe_;
    std::vector<std::string> args_;
};

// The settings process that saves with administrator rights: `alset
// /elevated "<file>"`, started by a settings dialog that could not write
// the settings file. It asks for the password and copies the file's
// entries into the settings file; it never opens the settings dialog.
inline constexpr std::string_view kElevatedOption = "/elevated";
// Whether the line asks for that process (`alset /elevated`, whatever
// follows): such a line never opens an ordinary dialog.
bool IsElevatedSave(const CommandLine& args);
// The file of a well-formed line: exactly one more argument, not empty;
// nullopt for anything else.
std::optional<std::string> ElevatedSaveFile(const CommandLine& args);

} // namespace bemo
