/*
 * Checks the exact command lines the cmdlines helpers build for child processes, and parses them
 * back through CommandLine to show each value lands at its intended position. Every line built
 * from kExe starts with the executable path in quotes, because the path holds blanks.
 */
#include <gtest/gtest.h>

#include "launcher/cmdline.h"
#include "launcher/cmdlines.h"

namespace c = bemo::cmdlines;

namespace {
const std::string kExe = "C:\\Program Files\\青禾\\bemo.exe";
const std::string kQ = "\"C:\\Program Files\\青禾\\bemo.exe\"";
} // namespace

// The exact bytes matter. Settings ends in a blank, so its line has one argument. About leaves two
// blanks after remind, yet its text still parses as argument 2. The \n sequences stay as two
// characters and are not line breaks.
TEST(ChildCommandLines, ExactTexts) {
    EXPECT_EQ(c::Password(kExe), kQ + " passwd aa");
    EXPECT_EQ(c::Settings(kExe), kQ + " alset ");
    EXPECT_EQ(c::Pause(kExe), kQ + " alset 1");
    EXPECT_EQ(c::ElevatedSaveArguments("C:\\Users\\小明\\Temp\\bmo1.tmp"),
              "alset /elevated \"C:\\Users\\小明\\Temp\\bmo1.tmp\"");
    EXPECT_EQ(c::ElevatedSave(kExe, "C:\\T\\a b.tmp"), kQ + " alset /elevated \"C:\\T\\a b.tmp\"");
    EXPECT_EQ(c::WrongPassword(kExe, -3), kQ + " remind 密码错误-3 0");
    EXPECT_EQ(c::About(kExe, "青禾定时\\n1.0"), kQ + " remind  \"青禾定时\\n1.0\" 0 关于...");
    EXPECT_EQ(c::PowerReminder(kExe, 5, "关机", "保存\\n文档", "C:\\p.jpg"),
              kQ + " remind \"★注意★：再过 5 分钟,系统将关机\\n\\n保存\\n文档\" \"C:\\p.jpg\" 提前提醒 12");
    EXPECT_EQ(c::RestReminder(kExe, 5, 10, "", "0"),
              kQ + " remind \"★注意★：再过 5 分钟,系统将强制休息 10 分钟\\n"
                   "请注意保存文档,休息完毕后,系统会启动音乐通知您!\\n\\n\" \"0\" 提前提醒 12");
    EXPECT_EQ(c::Rest(kExe, 10, "x y", "0", "D:\\music\\a b.mp3"),
              kQ + " rest 10 \"x y\" \"0\" \"D:\\music\\a b.mp3\"");
}

// A straight double quote inside a value would end its quoted argument early. The helpers write it
// as the typographic ” instead, so the count stays five and each value stays in its slot.
TEST(ChildCommandLines, QuotesInTextsKeepEveryArgumentInPlace) {
    const std::string line = c::Rest(kExe, 3, "say \"hi\" now", "a\"b.jpg", "\"m.mp3\"");
    bemo::CommandLine cl(kExe, line);
    ASSERT_EQ(cl.Count(), 5);
    EXPECT_EQ(cl.Arg(1), "rest");
    EXPECT_EQ(cl.Arg(2), "3");
    EXPECT_EQ(cl.Arg(3), "say ”hi” now");
    EXPECT_EQ(cl.Arg(4), "a”b.jpg");
    EXPECT_EQ(cl.Arg(5), "”m.mp3”");

    // The elevated save's file comes back whole, blanks and all.
    EXPECT_EQ(bemo::ElevatedSaveFile(bemo::CommandLine(kExe, c::ElevatedSave(kExe, "C:\\my temp\\b.tmp"))),
              "C:\\my temp\\b.tmp");

    // Even when the text and picture are made only of quotes, positions 4 and 5 still hold the
    // fixed trailing arguments.
    bemo::CommandLine r(kExe, c::PowerReminder(kExe, 1, "重启", "\"", "\"\""));
    ASSERT_EQ(r.Count(), 5);
    EXPECT_EQ(r.Arg(4), "提前提醒");
    EXPECT_EQ(r.Arg(5), "12");
}

// Rest writes its empty values as quoted empty arguments, so all five positions survive the parse.
TEST(ChildCommandLines, ParseBackIntoTheirArguments) {
    bemo::CommandLine about(kExe, c::About(kExe, "a b"));
    ASSERT_EQ(about.Count(), 4);
    EXPECT_EQ(about.Arg(2), "a b");
    EXPECT_EQ(about.Arg(4), "关于...");
    bemo::CommandLine settings(kExe, c::Settings(kExe));
    EXPECT_EQ(settings.Count(), 1);
    bemo::CommandLine rest(kExe, c::Rest(kExe, 0, "", "", ""));
    EXPECT_EQ(rest.Count(), 5);
}
