// The command lines that the tray service builds for its children, each
// builder one kind of child, in its exact text (UTF-8). `exe` is the executable's full path; builders quote
// it. A text put inside double quotes cannot itself hold a double quote (the
// grammar has no escape), so each " in it becomes the typographic ” and
// every argument keeps its position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bemo::cmdlines {

std::string QuotedExe(std::string_view exe);
// Replaces every ASCII double quote by U+201D so the text fits between quotes.
std::string SafeText(std::string_view text);

std::string Password(std::string_view exe);           // {exe} passwd aa
std::string Settings(std::string_view exe);           // {exe} alset  (trailing space)
std::string Pause(std::string_view exe);              // {exe} alset 1
// The arguments of the settings process that saves `file` with
// administrator rights (alset /elevated "{file}"), as the system's elevated
// start takes them apart from the executable; and the whole line.
std::string ElevatedSaveArguments(std::string_view file);
std::string ElevatedSave(std::string_view exe, std::string_view file);
std::string WrongPassword(std::string_view exe, int slotValue);
std::string About(std::string_view exe, std::string_view aboutText);
std::string PowerReminder(std::string_view exe, int ibrmts, std::string_view modeName,
                          std::string_view sremind, std::string_view srmpic);
std::string RestReminder(std::string_view exe, int ibrmts, int irmts, std::string_view sremind,
                         std::string_view srmpic);
std::string Rest(std::string_view exe, int irmts, std::string_view sremind, std::string_view srmpic,
                 std::string_view srunprg);
// The same break, come back for the seconds it has left (after 休眠 or 关机
// chosen in it did not take the machine down): the rest line and the
// seconds as its sixth argument.
std::string RestRemainder(std::string_view exe, int irmts, std::string_view sremind, std::string_view srmpic,
                          std::string_view srunprg, int64_t secondsLeft);

} // namespace bemo::cmdlines
