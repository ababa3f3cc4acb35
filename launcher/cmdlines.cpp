/*
 * Builds the exact command lines the tray service starts its children with. Each line is the
 * quoted executable, the mode word and a blank, followed by that mode's arguments. Every free text
 * goes through Quoted, which wraps it in double quotes after SafeText has replaced each inner
 * double quote, so the splitter never ends that argument early.
 */
#include "launcher/cmdlines.h"

#include "launcher/cmdline.h"
#include "launcher/mode_words.h"

namespace bemo::cmdlines {

namespace {
// The UTF-8 bytes of U+201D. None of them is a double quote or a code from 1 to 32, so the
// splitter keeps them inside the argument.
constexpr std::string_view kRightDoubleQuote = "\xE2\x80\x9D"; // ”

std::string Quoted(std::string_view text) {
    std::string s;
    s.reserve(text.size() + 2);
    s += '"';
    s += SafeText(text);
    s += '"';
    return s;
}
} // namespace

std::string SafeText(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c == '"')
            s += kRightDoubleQuote;
        else
            s += c;
    }
    return s;
}

std::string QuotedExe(std::string_view exe) { return Quoted(exe); }

namespace {
// The executable and a mode word, with the blank that follows it.
std::string Child(std::string_view exe, std::string_view word) {
    std::string s = QuotedExe(exe);
    s += ' ';
    s += word;
    s += ' ';
    return s;
}
} // namespace

std::string Password(std::string_view exe) { return Child(exe, mode::kPasswd) + "aa"; }

// Child already ends in a blank, so this line ends with a trailing space, while Pause appends 1
// directly after that blank.
std::string Settings(std::string_view exe) { return Child(exe, mode::kAlset); }

std::string Pause(std::string_view exe) { return Child(exe, mode::kAlset) + "1"; }

std::string ElevatedSaveArguments(std::string_view file) {
    std::string s(mode::kAlset);
    s += ' ';
    s += kElevatedOption;
    s += ' ';
    s += Quoted(file);
    return s;
}

std::string ElevatedSave(std::string_view exe, std::string_view file) {
    return QuotedExe(exe) + " " + ElevatedSaveArguments(file);
}

std::string WrongPassword(std::string_view exe, int slotValue) {
    return Child(exe, mode::kRemind) + "密码错误" + std::to_string(slotValue) + " 0";
}

std::string About(std::string_view exe, std::string_view aboutText) {
    // Child's blank plus this one put two blanks before the quoted text; the splitter collapses
    // runs of separators, so positions do not shift.
    return Child(exe, mode::kRemind) + " " + Quoted(aboutText) + " 0 关于...";
}

std::string PowerReminder(std::string_view exe, int ibrmts, std::string_view modeName,
                          std::string_view sremind, std::string_view srmpic) {
    std::string msg = "★注意★：再过 " + std::to_string(ibrmts) + " 分钟,系统将";
    msg += modeName;
    // A backslash and an n, not a newline: the grammar treats backslash as ordinary, so both bytes
    // reach the child unchanged.
    msg += "\\n\\n";
    msg += sremind;
    return Child(exe, mode::kRemind) + Quoted(msg) + " " + Quoted(srmpic) + " 提前提醒 12";
}

std::string RestReminder(std::string_view exe, int ibrmts, int irmts, std::string_view sremind,
                         std::string_view srmpic) {
    std::string msg = "★注意★：再过 " + std::to_string(ibrmts) + " 分钟,系统将强制休息 " +
                      std::to_string(irmts) +
                      " 分钟\\n请注意保存文档,休息完毕后,系统会启动音乐通知您!\\n\\n";
    msg += sremind;
    return Child(exe, mode::kRemind) + Quoted(msg) + " " + Quoted(srmpic) + " 提前提醒 12";
}

std::string Rest(std::string_view exe, int irmts, std::string_view sremind, std::string_view srmpic,
                 std::string_view srunprg) {
    // irmts goes unquoted; it stays one argument because to_string never produces a separator.
    return Child(exe, mode::kRest) + std::to_string(irmts) + " " + Quoted(sremind) + " " +
           Quoted(srmpic) + " " + Quoted(srunprg);
}

std::string RestRemainder(std::string_view exe, int irmts, std::string_view sremind, std::string_view srmpic,
                          std::string_view srunprg, int64_t secondsLeft) {
    return Rest(exe, irmts, sremind, srmpic, srunprg) + " " + std::to_string(secondsLeft);
}

} // namespace bemo::cmdlines
