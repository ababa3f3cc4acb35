// The settings file as a document: an INI file's bytes, read the way the
// system's profile functions read them, edited a section or a key at a
// time and written back whole. Bytes that no edit touches stay as they were.
//
// Reading rules: lines end at CR or LF; spaces and tabs (and the other
// control blanks) around lines, keys and values are dropped; a line that
// starts with "[" and holds a "]" opens a section named by what stands
// between the "[" and the last "]" (blanks dropped); other lines are "key=value" (a line
// without "=" is a key without a value, which reads as absent); lines before
// the first section belong to no section. Section and key names are matched
// without regard to ASCII case, and the first of duplicate keys in a section
// and the first of duplicate sections is the one looked up. One surrounding
// pair of '"' or '\'' quotes is removed from a value; a value is read up to
// 2047 bytes. The document keeps the file's bytes: names and values are in
// the file's code page, or in UTF-8 when the file starts with a byte order
// mark: UTF-8, or UTF-16 (little or big endian), which the document holds
// as UTF-8 and writes back as UTF-16, as the system's profile functions do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bemo {

class AnsiCodec;

// Which bytes start a two-byte character in the file's code page.
using LeadByteTable = std::array<bool, 256>;
LeadByteTable LeadBytesOf(const AnsiCodec* codec);

class IniDocument {
public:
    static constexpr size_t kValueBytes = 2047;
    // The section-name list a reader takes in: names with their terminators
    // and the list's final terminator.
    static constexpr size_t kSectionNamesBytes = 16384;
    static constexpr size_t npos = static_cast<size_t>(-1);

    using KeyValues = std::vector<std::pair<std::string_view, std::string>>;

    IniDocument();
    IniDocument(std::string_view bytes, const LeadByteTable& leadBytes);

    // Names and values are UTF-8 (the file starts with a byte order mark).
    bool Utf8() const { return utf8_; }

    // The sections a reader sees, in file order: sections with a name whose
    // names, each with its terminator, fit in kSectionNamesBytes with the
    // list's final terminator. Those beyond are not seen.
    std::vector<size_t> ListedSections() const;
    // Bytes that the names of all named sections take in such a list.
    size_t SectionNamesBytes() const;
    size_t SectionCount() const { return sections_.size(); }
    std::string_view SectionName(size_t section) const;

    // The first section of this name, or npos.
    size_t FindSection(std::string_view name) const;

    // The value of the first key of this name in the section, quotes removed
    // and cut to kValueBytes; nullopt when the key is absent or has no "=".
    std::optional<std::string> Value(size_t section, std::string_view key) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Writes a value (file bytes) into the first section of this name: the
    // first key of the name gets the value; a missing key is added after the
    // section's last key; a missing section is added at the end.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section whose name begins with `prefix` (ASCII case ignored).
    void EraseSectionsWithPrefix(std::string_view prefix);
    // Adds a section at the end with these keys in this order.
    void AppendSection(std::string_view name, const KeyValues& keys);

    // The whole file.
    std::string Serialize() const;

    // A value as the file must hold it so that it reads back unchanged and
    // stays on its line: each CR LF, lone CR or lone LF becomes the two
    // characters backslash and "n"; a value that a reader would trim or
    // unquote is put in double quotes.
    static std::string EncodeValue(std::string_view value);
    // Each CR LF, lone CR or lone LF as the two characters backslash and "n".
    static std::string EncodeLineBreaks(std::string_view value);

private:
    struct Key {
        uint32_t lineBegin = 0, lineEnd = 0; // the line's text, without line break
        uint32_t breakEnd = 0;               // after the line's own line break
        uint32_t nameBegin = 0, nameEnd = 0;
        uint32_t valueBegin = 0, valueEnd = 0;
        bool hasValue = false;
    };
    struct Section {
        std::string text; // header line and body, with their line breaks
        bool named = false;
        uint32_t nameBegin = 0, nameEnd = 0;
        uint32_t headerBreakEnd = 0;
        std::vector<Key> keys;
        std::string_view Name() const { return std::string_view(text).substr(nameBegin, nameEnd - nameBegin); }
    };

    void ParseSection(Section& s) const;
    const Key* FindKey(const Section& s, std::string_view key) const;
    std::string Fold(std::string_view name) const;
    bool EqualNoCase(std::string_view a, std::string_view b) const;
    void BuildIndex() const;

    enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

    LeadByteTable lead_{};
    Encoding encoding_ = Encoding::Ansi;
    bool utf8_ = false;
    std::string oddByte_; // a UTF-16 file's odd last byte, kept as it was
    std::vector<Section> sections_; // [0] holds the lines before the first section
    mutable std::unordered_map<std::string, size_t> index_;
    mutable bool indexValid_ = false;
};

} // namespace bemo
