#include <gtest/gtest.h>

#include <string>

#include "data/inifile.h"

namespace bemo {
namespace {

LeadByteTable NoLeadBytes() { return LeadByteTable{}; }

// Lead bytes as in the Chinese code page: 0x81 to 0xFE.
LeadByteTable ChineseLeadBytes() {
    LeadByteTable t{};
    for (int b = 0x81; b <= 0xFE; ++b) t[static_cast<size_t>(b)] = true;
    return t;
}

constexpr char kReadingRules[] =
    "top=before any section\r\n"
    "[OPT]\r\n"
    "  EdPwd =  \"abc\"  \r\n"
    "edpwd=second\r\n"
    "single='x'\r\n"
    "mixed=\"a'\r\n"
    "lone=\"\r\n"
    "pair=\"\"\r\n"
    "inner=a \"b\" c\r\n"
    "empty=\r\n"
    "blank=   \t\r\n"
    "semi=a;b ; c\r\n"
    "eq=a=b\r\n"
    "novalue\r\n"
    "\r\n"
    "; comment=1\r\n"
    "[opt]\r\n"
    "timerval=9\r\n"
    "[ALSET_1]\rmode=cr only\r"
    "[ALSET_2]\nmode=lf only\n"
    "\t[ spaced ]  \r\n"
    "k=v\r\n"
    "[a]b]\r\n"
    "k=last bracket\r\n"
    "[no close\r\n"
    "[]\r\n"
    "k=unnamed\r\n"
    "[END]\r\n"
    "k=no line break at the end";

TEST(IniDocumentTest, ReadsValuesAsTheProfileFunctionsDo) {
    const IniDocument doc(kReadingRules, NoLeadBytes());
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"OPT", "edpwd", "abc"},       // trimmed, one pair of quotes removed, first key wins
        {"opt", "EDPWD", "abc"},       // names without regard to case
        {" OPT ", "edpwd", "abc"},     // the asked name is trimmed
        {"OPT", "single", "x"},
        {"OPT", "mixed", "\"a'"},
        {"OPT", "lone", "\""},
        {"OPT", "pair", ""},
        {"OPT", "inner", "a \"b\" c"},
        {"OPT", "empty", ""},          // present and empty is not absent
        {"OPT", "blank", ""},
        {"OPT", "semi", "a;b ; c"},    // ";" is kept inside a value
        {"OPT", "eq", "a=b"},
        {"OPT", "novalue", std::nullopt},
        {"OPT", "missing", std::nullopt},
        {"OPT", "timerval", std::nullopt}, // only the first [OPT] is looked at
        {"ALSET_1", "mode", "cr only"},
        {"ALSET_2", "mode", "lf only"},
        {"spaced", "k", "v"},      // blanks around a section's name are dropped
        {"a]b", "k", "last bracket"},
        {"END", "k", "no line break at the end"},
        {"nowhere", "k", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(doc.Value(c.section, c.key), c.want) << c.section << "/" << c.key;

    std::vector<std::string> names;
    for (size_t i : doc.ListedSections()) names.emplace_back(doc.SectionName(i));
    const std::vector<std::string> want = {"OPT", "opt", "ALSET_1", "ALSET_2", "spaced", "a]b", "END"};
    EXPECT_EQ(names, want); // "[no close" is a key line, "[]" has no name
}

TEST(IniDocumentTest, KeepsEveryByteItDoesNotEdit) {
    const char* files[] = {
        kReadingRules,
        "",
        "\r\n\r\n",
        "[OPT]",
        "\xEF\xBB\xBF[OPT]\r\nedpwd=x\r\n",
        "junk\x01\xFF\r\n[S]\n\n\n  k = v  \r\r\n",
    };
    for (const char* f : files) EXPECT_EQ(IniDocument(f, ChineseLeadBytes()).Serialize(), f);
}

TEST(IniDocumentTest, SetValueChangesOnlyItsLine) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    const Case cases[] = {
        // The first key of the first section of the name gets the value.
        {"[A]\r\nx=1\r\n[opt]\r\n ; note\r\n  EDPWD = old \r\nedpwd=2\r\n[OPT]\r\nedpwd=3\r\n", "OPT", "edpwd",
         "[A]\r\nx=1\r\n[opt]\r\n ; note\r\nEDPWD=new\r\nedpwd=2\r\n[OPT]\r\nedpwd=3\r\n"},
        // A key without "=" is the key.
        {"[OPT]\nedpwd\nz=1\n", "OPT", "edpwd", "[OPT]\nedpwd=new\nz=1\n"},
        // A new key goes after the section's last key, before its blank lines.
        {"[OPT]\r\ntimerval=1\r\n\r\n\r\n[B]\r\n", "OPT", "edpwd",
         "[OPT]\r\ntimerval=1\r\nedpwd=new\r\n\r\n\r\n[B]\r\n"},
        {"[OPT]\r\n\r\n[B]\r\n", "OPT", "edpwd", "[OPT]\r\nedpwd=new\r\n\r\n[B]\r\n"},
        {"[OPT]\r\ntimerval=1", "OPT", "edpwd", "[OPT]\r\ntimerval=1\r\nedpwd=new\r\n"},
        {"[OPT]", "OPT", "edpwd", "[OPT]\r\nedpwd=new\r\n"},
        // A new section goes at the end, on a line of its own.
        {"", "OPT", "edpwd", "[OPT]\r\nedpwd=new\r\n"},
        {"[B]\r\nk=v", "OPT", "edpwd", "[B]\r\nk=v\r\n[OPT]\r\nedpwd=new\r\n"},
        {"; only a comment\n", "OPT", "edpwd", "; only a comment\n[OPT]\r\nedpwd=new\r\n"},
    };
    for (const Case& c : cases) {
        IniDocument doc(c.before, NoLeadBytes());
        doc.SetValue(c.section, c.key, "new");
        EXPECT_EQ(doc.Serialize(), c.after) << c.before;
        EXPECT_EQ(IniDocument(doc.Serialize(), NoLeadBytes()).Value(c.section, c.key), "new") << c.before;
    }
}

TEST(IniDocumentTest, EraseTakesEverySectionWithThePrefixInAnyCase) {
    IniDocument doc(
        "[OPT]\r\nedpwd=x\r\n[ALSET_1]\r\nmode=a\r\n[alset_x]\r\n[ALSETx]\r\nmode=b\r\n[Alset_2]\r\n\r\n"
        "[OTHER]\r\nk=v\r\n[ALSET_1]\r\nmode=dup\r\n",
        NoLeadBytes());
    doc.EraseSectionsWithPrefix("ALSET_");
    EXPECT_EQ(doc.Serialize(), "[OPT]\r\nedpwd=x\r\n[ALSETx]\r\nmode=b\r\n[OTHER]\r\nk=v\r\n");
    EXPECT_EQ(doc.FindSection("ALSET_1"), IniDocument::npos);
    doc.AppendSection("ALSET_1", {{"mode", "new"}});
    EXPECT_EQ(doc.Value("alset_1", "mode"), "new");
}

TEST(IniDocumentTest, TwoByteCharactersAreNeverSplit) {
    // 0x81 0x5D is one character whose second byte is "]"; 0x81 0x41 and
    // 0x81 0x61 differ only in a second byte that looks like a letter.
    const std::string file = "[S1]\x81]\r\nk=1\r\n[\x81" "A]\r\nk=upper\r\n[\x81" "a]\r\nk=lower\r\n";
    const IniDocument doc(file, ChineseLeadBytes());
    EXPECT_EQ(doc.Value("S1", "k"), "1");
    EXPECT_EQ(doc.Value("\x81" "a", "k"), "lower");
    EXPECT_EQ(doc.Value("\x81" "A", "k"), "upper");

    // A long value is cut before a character that does not fit whole.
    std::string value(2046, 'a');
    value += "\x81\x40";
    const IniDocument cut("[S]\r\nk=" + value + "\r\n", ChineseLeadBytes());
    EXPECT_EQ(cut.Value("S", "k"), std::string(2046, 'a'));
    const IniDocument plain("[S]\r\nk=\"" + std::string(3000, 'b') + "\"\r\n", NoLeadBytes());
    EXPECT_EQ(plain.Value("S", "k"), std::string(2047, 'b'));
    // UTF-8 files (with the byte order mark) are cut between characters.
    std::string utf8Value(2046, 'c');
    utf8Value += "休";
    const IniDocument utf8("\xEF\xBB\xBF[S]\r\nk=" + utf8Value + "\r\n", ChineseLeadBytes());
    EXPECT_TRUE(utf8.Utf8());
    EXPECT_EQ(utf8.Value("S", "k"), std::string(2046, 'c'));
}

// UTF-16 as Notepad's "Unicode" saves it: its bytes in either order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// A settings file saved as UTF-16 reads like any other, keeps every unit
// it does not edit (a lone surrogate and an odd last byte included) and is
// written back as UTF-16 alone.
TEST(IniDocumentTest, Utf16FilesStayUtf16AndWhole) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const std::u16string text = u"[OPT]\r\nedpwd=OT00MVo=\r\n[ALSET_1]\r\nsremind=起来走走 \xD83D\xDE00 \xD800 x\r\n";
        const std::string file = Utf16(text, bigEndian);
        const IniDocument same(file, ChineseLeadBytes());
        EXPECT_TRUE(same.Utf8());
        EXPECT_EQ(same.Value("OPT", "edpwd"), "OT00MVo=");
        EXPECT_EQ(same.Value("ALSET_1", "sremind").value().substr(0, 17), "起来走走 😀");
        EXPECT_EQ(same.Serialize(), file);
        EXPECT_EQ(IniDocument(file + "\x41", NoLeadBytes()).Serialize(), file + "\x41");

        IniDocument edited(file, ChineseLeadBytes());
        edited.SetValue("OPT", "edpwd", "bmV3");
        edited.SetValue("OPT", "timerval", "2");
        edited.AppendSection("ALSET_2", {{"sremind", "喝水"}});
        std::u16string expected = text;
        expected.replace(expected.find(u"OT00MVo="), 8, u"bmV3");
        expected.insert(expected.find(u"[ALSET_1]"), u"timerval=2\r\n");
        expected += u"[ALSET_2]\r\nsremind=喝水\r\n";
        EXPECT_EQ(edited.Serialize(), Utf16(expected, bigEndian));
    }
}

TEST(IniDocumentTest, SectionsBeyondTheNameListAreNotSeen) {
    // 100 bytes per name with its terminator: 163 fit with the final terminator.
    std::string file;
    for (int i = 0; i < 170; ++i) {
        const std::string name = std::to_string(1000 + i).substr(1);
        file.append("[").append(name).append(96, 'n').append("]\r\nk=").append(name).append("\r\n");
    }
    const IniDocument doc(file, NoLeadBytes());
    const auto listed = doc.ListedSections();
    ASSERT_EQ(listed.size(), 163u);
    EXPECT_EQ(doc.Value(listed.back(), "k"), "162");
    EXPECT_EQ(doc.SectionNamesBytes(), 17000u);
}

TEST(IniDocumentTest, WrittenValuesReadBackAndStayOnTheirLine) {
    struct Case {
        const char* value;
        const char* stored;
        const char* readBack;
    };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"", "", ""},
        {"a\r\nb\rc\nd", "a\\nb\\nc\\nd", "a\\nb\\nc\\nd"},
        {"\n[OPT]\nedpwd=", "\\n[OPT]\\nedpwd=", "\\n[OPT]\\nedpwd="},
        {" lead", "\" lead\"", " lead"},
        {"trail\t", "\"trail\t\"", "trail\t"},
        {"\"q\"", "\"\"q\"\"", "\"q\""},
        {"'q'", "\"'q'\"", "'q'"},
        {"\"", "\"", "\""},
        {"\"q", "\"q", "\"q"},
        {"a;b=c", "a;b=c", "a;b=c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniDocument::EncodeValue(c.value), c.stored) << c.value;
        IniDocument doc("[S]\r\nk=old\r\nnext=1\r\n", NoLeadBytes());
        doc.SetValue("S", "k", c.value);
        const IniDocument back(doc.Serialize(), NoLeadBytes());
        EXPECT_EQ(back.Value("S", "k"), c.readBack) << c.value;
        EXPECT_EQ(back.Value("S", "next"), "1") << c.value;
        EXPECT_EQ(back.ListedSections().size(), 1u) << c.value;
    }
}

} // namespace
} // namespace bemo
