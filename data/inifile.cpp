/*
 * Splits an INI file's bytes into sections, each keeping its own slice of the file text and the
 * offsets of its name and of every key line inside that slice. Edits rewrite only one slice and
 * everything else is written back byte for byte. The constructor strips a byte order mark, turns
 * UTF-16 into UTF-8, cuts the text at header lines and calls ParseSection on each slice. SetValue
 * and AppendSection change a slice and parse it again so its offsets match. Section lookups use a
 * lazily built index of folded names, which EraseSectionsWithPrefix invalidates and AppendSection
 * extends; Serialize joins the slices and encodes them back.
 */
#include "data/inifile.h"

#include <algorithm>

#include "data/ports.h"

namespace bemo {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Writes one code point as one to four bytes, choosing the length by range; e.g. 0xE9 is below
// 0x800 and gives 0xC3 0xA9. Values from 0xD800 to 0xDFFF take the three-byte branch like any
// other, which is what lets a lone surrogate survive the round trip.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 text (without its byte order mark) as UTF-8. A lone surrogate is
// kept as its own three-byte form, so that the text converts back to the
// very same units.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    auto unit = [&](size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // Two bytes form one 16-bit unit, high byte first for big endian; e.g. bytes 0x41 0x00
        // give 0x0041 when little endian.
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // An odd trailing byte is left out here; the constructor keeps it in oddByte_ and Serialize
    // puts it back after the converted text.
    const size_t n = bytes.size() / 2 * 2;
    for (size_t i = 0; i < n; i += 2) {
        const uint32_t u = unit(i);
        // A high unit followed by a low unit makes one code point; e.g. 0xD83D then 0xDE00 give
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The i + 2 < n test makes sure the second unit
        // exists.
        if (u >= 0xD800 && u < 0xDC00 && i + 2 < n) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u);
    }
    return out;
}

// The inverse of Utf16ToUtf8 for what it produces; a byte that begins no
// well-formed sequence (edits bring in only whole characters) is taken
// as the character of its value.
std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&](uint32_t u) {
        const auto hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length comes from the first byte alone: 0xF0 and up means four bytes, 0xE0 three,
        // 0xC0 two, anything lower one.
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        uint32_t cp = c;
        // A one-byte character must be below 0x80, so a stray continuation byte fails; a longer
        // sequence fails if it runs past the end or, below, if a following byte is not 10xxxxxx. A
        // failed byte is written as one unit of its own value.
        bool ok = len == 1 ? c < 0x80 : i + len <= text.size();
        if (len > 1 && ok) {
            // Keeps the payload bits of the first byte: 0x3F >> 1 = 0x1F for two bytes, 0x0F for
            // three, 0x07 for four.
            cp = c & (0x3F >> (len - 1));
            for (size_t k = 1; k < len && ok; ++k) {
                const auto t = static_cast<unsigned char>(text[i + k]);
                ok = (t & 0xC0) == 0x80;
                cp = (cp << 6) | (t & 0x3F);
            }
        }
        if (!ok) {
            put(c);
            ++i;
            continue;
        }
        // Code points above 0xFFFF split back into a high and a low unit; the three-byte form of a
        // lone surrogate becomes the same single unit it came from.
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
        i += len;
    }
    return out;
}

// The blanks a reader drops around lines, names and values: tab to CR,
// the space, and the old end-of-file mark ^Z.
bool IsSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x09 && u <= 0x0D) || u == 0x1A || u == 0x20;
}

// Only A to Z are lowered, so bytes above 0x7F compare as they are.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Offsets into the text the line was found in, with begin <= b <= e <= end <= next.
struct Line {
    size_t begin = 0, end = 0; // text without the line break
    size_t next = 0;           // after the line's own line break
    size_t b = 0, e = 0;       // text with the blanks around it dropped
};

// The line at `pos`. Neither CR nor LF is ever the second byte of a
// two-byte character, so lines are found without regard to the code page.
Line LineAt(std::string_view text, size_t pos) {
    Line l;
    l.begin = pos;
    size_t eol = pos;
    while (eol < text.size() && text[eol] != '\r' && text[eol] != '\n') ++eol;
    l.end = eol;
    size_t brk = eol;
    // CR LF counts as one break, as does a lone CR or a lone LF; a last line without a break has
    // next equal to end.
    if (brk < text.size()) {
        if (text[brk] == '\r') {
            ++brk;
            if (brk < text.size() && text[brk] == '\n') ++brk;
        } else {
            ++brk;
        }
    }
    l.next = brk;
    l.b = l.begin;
    l.e = l.end;
    while (l.b < l.e && IsSpace(text[l.b])) ++l.b;
    while (l.e > l.b && IsSpace(text[l.e - 1])) --l.e;
    return l;
}

} // namespace

// Asks the codec about each of the 256 byte values; without a codec every entry stays false and
// every byte counts as a one-byte character.
LeadByteTable LeadBytesOf(const AnsiCodec* codec) {
    LeadByteTable t{};
    if (codec)
        for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = codec->IsLeadByte(static_cast<unsigned char>(b));
    return t;
}

IniDocument::IniDocument() { sections_.emplace_back(); }

IniDocument::IniDocument(std::string_view bytes, const LeadByteTable& leadBytes) : lead_(leadBytes) {
    std::string decoded;
    // Only the first bytes of the file are checked; no mark means the code page and no conversion.
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        encoding_ = Encoding::Utf8;
        bytes.remove_prefix(kUtf8Bom.size());
    } else if (bytes.substr(0, 2) == kUtf16LeBom || bytes.substr(0, 2) == kUtf16BeBom) {
        // Edited in memory as UTF-8, written back as UTF-16.
        encoding_ = bytes[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be;
        bytes.remove_prefix(2);
        // The odd byte is kept apart so that it is written back unchanged after the re-encoded
        // text.
        if (bytes.size() % 2) oddByte_ = std::string(bytes.substr(bytes.size() - 1));
        decoded = Utf16ToUtf8(bytes, encoding_ == Encoding::Utf16Be);
        bytes = decoded;
    }
    // Any of the three byte order marks makes names and values UTF-8, since UTF-16 text is held as
    // UTF-8 from here on.
    utf8_ = encoding_ != Encoding::Ansi;
    if (utf8_) lead_ = LeadByteTable{}; // no UTF-8 byte below 0x80 is part of a longer character
    // Section boundaries: the start of every header line.
    std::vector<size_t> starts;
    // First pass: a trimmed line starting with '[' that holds a ']' outside any two-byte character
    // marks the start of a section; a ']' that is the second byte of a pair does not count.
    for (size_t pos = 0; pos < bytes.size();) {
        const Line l = LineAt(bytes, pos);
        if (l.b < l.e && bytes[l.b] == '[') {
            bool close = false;
            for (size_t i = l.b; i < l.e;) {
                const auto c = static_cast<unsigned char>(bytes[i]);
                // The i + 1 < l.e test lets a lead byte that ends the line count as a single
                // character.
                if (lead_[c] && i + 1 < l.e) {
                    i += 2;
                    continue;
                }
                if (c == ']') close = true;
                ++i;
            }
            if (close) starts.push_back(l.begin);
        }
        pos = l.next;
    }
    sections_.reserve(starts.size() + 1);
    Section pre;
    // Section 0 takes everything before the first header, possibly nothing, so every index from 1
    // up is a named section. Each slice runs from its header's start to the next header's start,
    // so the slices together hold the text exactly.
    pre.text.assign(bytes.substr(0, starts.empty() ? bytes.size() : starts[0]));
    ParseSection(pre);
    sections_.push_back(std::move(pre));
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        Section s;
        s.named = true;
        s.text.assign(bytes.substr(starts[i], end - starts[i]));
        ParseSection(s);
        sections_.push_back(std::move(s));
    }
}

// Rebuilds the key table from s.text, taking the header line first when the section is named. The
// offsets are relative to s.text, so this must run after every change to that text.
void IniDocument::ParseSection(Section& s) const {
    const std::string_view text = s.text;
    s.keys.clear();
    bool header = s.named;
    for (size_t pos = 0; pos < text.size();) {
        const Line l = LineAt(text, pos);
        pos = l.next;
        if (header) {
            // The name stands between the "[" and the last "]", without the
            // blanks around it.
            size_t close = l.b;
            // Walks the whole line so that close ends at the last ']'; e.g. "[ a ]b]" has its last
            // ']' at offset 6 and the name comes out as "a ]b".
            for (size_t i = l.b; i < l.e;) {
                const auto c = static_cast<unsigned char>(text[i]);
                if (lead_[c] && i + 1 < l.e) {
                    i += 2;
                    continue;
                }
                if (c == ']') close = i;
                ++i;
            }
            // Without any ']' close stays at the '[' and max turns that into an empty name instead
            // of a reversed range.
            size_t nb = l.b + 1, ne = std::max(close, l.b + 1);
            while (nb < ne && IsSpace(text[nb])) ++nb;
            while (ne > nb && IsSpace(text[ne - 1])) --ne;
            s.nameBegin = static_cast<uint32_t>(nb);
            s.nameEnd = static_cast<uint32_t>(ne);
            // Where a first key goes when the section has none.
            s.headerBreakEnd = static_cast<uint32_t>(l.next);
            header = false;
            continue;
        }
        // Blank lines are skipped; every other line becomes a key, whatever its first character,
        // and is found only by a name spelled the same.
        if (l.b == l.e) continue;
        Key k;
        k.lineBegin = static_cast<uint32_t>(l.begin);
        k.lineEnd = static_cast<uint32_t>(l.end);
        k.breakEnd = static_cast<uint32_t>(l.next);
        // Only the first '=' splits; e.g. "a b = x=y" gives the name "a b" and the value "x=y".
        const size_t eq = text.substr(l.b, l.e - l.b).find('=');
        size_t nameEnd = eq == std::string_view::npos ? l.e : l.b + eq;
        while (nameEnd > l.b && IsSpace(text[nameEnd - 1])) --nameEnd;
        k.nameBegin = static_cast<uint32_t>(l.b);
        k.nameEnd = static_cast<uint32_t>(nameEnd);
        if (eq != std::string_view::npos) {
            size_t vb = l.b + eq + 1;
            while (vb < l.e && IsSpace(text[vb])) ++vb;
            k.valueBegin = static_cast<uint32_t>(vb);
            // The value ends where the line's trimmed text ends, so trailing blanks are already
            // gone.
            k.valueEnd = static_cast<uint32_t>(l.e);
            k.hasValue = true;
        }
        s.keys.push_back(k);
    }
}

// Produces the index key: ASCII letters are lowered, but both bytes of a two-byte character are
// left alone, even a second byte that falls in A to Z.
std::string IniDocument::Fold(std::string_view name) const {
    std::string out(name);
    for (size_t i = 0; i < out.size();) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (lead_[c] && i + 1 < out.size()) {
            i += 2;
            continue;
        }
        out[i] = LowerAscii(out[i]);
        ++i;
    }
    return out;
}

// Compares as Fold would, without building strings: lengths must match, a two-byte character must
// match byte for byte, and other bytes are compared lowered.
bool IniDocument::EqualNoCase(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size();) {
        const auto c = static_cast<unsigned char>(a[i]);
        if (lead_[c] && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            i += 2;
            continue;
        }
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
        ++i;
    }
    return true;
}

// Maps each named section's folded name to its position. emplace keeps an entry that is already
// there, so the first of sections with the same folded name is the one found. Section 0 is left
// out.
void IniDocument::BuildIndex() const {
    if (indexValid_) return;
    index_.clear();
    index_.reserve(sections_.size());
    for (size_t i = 1; i < sections_.size(); ++i) index_.emplace(Fold(sections_[i].Name()), i);
    indexValid_ = true;
}

// Counts each non-empty name plus its terminator and stops at the first name that would leave no
// room for the final terminator; e.g. names of 8190 bytes take 8191 each, two take 16382 and fit,
// and a third stops the list.
std::vector<size_t> IniDocument::ListedSections() const {
    std::vector<size_t> out;
    out.reserve(sections_.size());
    size_t used = 0;
    for (size_t i = 1; i < sections_.size(); ++i) {
        const size_t len = sections_[i].nameEnd - sections_[i].nameBegin;
        if (len == 0) continue;
        used += len + 1;
        if (used > kSectionNamesBytes - 1) break;
        out.push_back(i);
    }
    return out;
}

// The same count without the limit; a result above kSectionNamesBytes - 1 means ListedSections
// leaves names out.
size_t IniDocument::SectionNamesBytes() const {
    size_t used = 0;
    for (size_t i = 1; i < sections_.size(); ++i) {
        const size_t len = sections_[i].nameEnd - sections_[i].nameBegin;
        if (len) used += len + 1;
    }
    return used;
}

std::string_view IniDocument::SectionName(size_t section) const {
    return section < sections_.size() ? sections_[section].Name() : std::string_view();
}

// Blanks are trimmed as a reader trims them; an empty name finds nothing, so section 0 is never
// returned.
size_t IniDocument::FindSection(std::string_view name) const {
    while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
    if (name.empty()) return npos;
    BuildIndex();
    const auto it = index_.find(Fold(name));
    return it == index_.end() ? npos : it->second;
}

// Linear scan in file order, so the first of duplicate keys wins.
const IniDocument::Key* IniDocument::FindKey(const Section& s, std::string_view key) const {
    const std::string_view text = s.text;
    for (const Key& k : s.keys)
        if (EqualNoCase(text.substr(k.nameBegin, k.nameEnd - k.nameBegin), key)) return &k;
    return nullptr;
}

std::optional<std::string> IniDocument::Value(size_t section, std::string_view key) const {
    if (section >= sections_.size()) return std::nullopt;
    const Section& s = sections_[section];
    const Key* k = FindKey(s, key);
    if (!k || !k->hasValue) return std::nullopt;
    std::string_view v = std::string_view(s.text).substr(k->valueBegin, k->valueEnd - k->valueBegin);
    // One pair of matching quotes is removed; e.g. "a" in double quotes gives a, while a value
    // opening with '"' and closing with '\'' stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // Steps over whole characters and stops before one that would cross kValueBytes; e.g. in UTF-8
    // a three-byte character starting at byte 2045 would end at 2048, so the value is cut to 2045
    // bytes.
    if (v.size() > kValueBytes) {
        // Cut before the character that would not fit whole.
        size_t i = 0;
        while (i < v.size()) {
            const auto c = static_cast<unsigned char>(v[i]);
            size_t step = 1;
            if (utf8_)
                step = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            else if (lead_[c])
                step = 2;
            // A character cut off by the value's end counts only the bytes that are there.
            step = std::min(step, v.size() - i);
            if (i + step > kValueBytes) break;
            i += step;
        }
        v = v.substr(0, i);
    }
    return std::string(v);
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    const size_t i = FindSection(section);
    if (i == npos) return std::nullopt;
    return Value(i, key);
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const size_t i = FindSection(section);
    // An unknown section is added at the end with this one key, and the index is updated there.
    if (i == npos) {
        AppendSection(section, {{key, std::string(value)}});
        return;
    }
    Section& s = sections_[i];
    const std::string encoded = EncodeValue(value);
    // The whole line, leading blanks included, becomes the key's stored spelling, '=' and the new
    // value; the line break after it stays as it was.
    if (const Key* k = FindKey(s, key)) {
        std::string line(std::string_view(s.text).substr(k->nameBegin, k->nameEnd - k->nameBegin));
        line += '=';
        line += encoded;
        s.text.replace(k->lineBegin, k->lineEnd - k->lineBegin, line);
    } else {
        // A new key goes right after the last key's line break, before any blank lines that follow
        // it, or right after the header when the section has no keys.
        const size_t at = s.keys.empty() ? s.headerBreakEnd : s.keys.back().breakEnd;
        std::string line(key);
        line += '=';
        line += encoded;
        line += "\r\n";
        // When the text before that point has no line break, as when the file's last line has
        // none, a CR LF comes first so the new key starts its own line.
        if (at > 0 && s.text[at - 1] != '\n' && s.text[at - 1] != '\r') line.insert(0, "\r\n");
        s.text.insert(at, line);
    }
    // The insert or replace moved the offsets of the following keys, so the key table is rebuilt.
    ParseSection(s);
}

void IniDocument::EraseSectionsWithPrefix(std::string_view prefix) {
    // Section 0 is never looked at; an empty prefix matches and removes every named section.
    const std::string folded = Fold(prefix);
    auto first = sections_.begin() + 1;
    const auto gone = std::remove_if(first, sections_.end(), [&](const Section& s) {
        const std::string_view name = s.Name();
        return name.size() >= folded.size() && Fold(name.substr(0, folded.size())) == folded;
    });
    // remove_if keeps the order of the sections that stay; their positions shift, so the index
    // must be rebuilt.
    if (gone != sections_.end()) {
        sections_.erase(gone, sections_.end());
        indexValid_ = false;
    }
}

// Builds the header and one key line per pair with CR LF breaks and encoded values, then parses
// the text for its offsets. The name is written as given.
void IniDocument::AppendSection(std::string_view name, const KeyValues& keys) {
    Section s;
    s.named = true;
    s.text.reserve(name.size() + 4 + keys.size() * 24);
    s.text += '[';
    s.text += name;
    s.text += "]\r\n";
    for (const auto& [key, value] : keys) {
        s.text += key;
        s.text += '=';
        s.text += EncodeValue(value);
        s.text += "\r\n";
    }
    ParseSection(s);
    // Only an index that is already built is extended; emplace leaves an earlier section of the
    // same folded name as the one found.
    if (indexValid_) index_.emplace(Fold(s.Name()), sections_.size());
    sections_.push_back(std::move(s));
}

std::string IniDocument::Serialize() const {
    // Room for a byte order mark and for one CR LF between each pair of sections.
    size_t total = kUtf8Bom.size();
    for (const Section& s : sections_) total += s.text.size() + 2;
    std::string out;
    out.reserve(total);
    if (encoding_ == Encoding::Utf8) out += kUtf8Bom;
    const size_t base = out.size();
    for (const Section& s : sections_) {
        if (s.text.empty()) continue;
        // A CR LF is added only when the previous slice ended without a line break, as one from
        // AppendSection or SetValue cannot; slices cut by the constructor are joined as they were
        // read. Empty slices add nothing.
        if (out.size() > base && out.back() != '\n' && out.back() != '\r') out += "\r\n";
        out += s.text;
    }
    if (encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be) {
        const bool bigEndian = encoding_ == Encoding::Utf16Be;
        // The UTF-8 text goes back to UTF-16 in the file's byte order behind its mark, with any
        // odd byte at the very end.
        return std::string(bigEndian ? kUtf16BeBom : kUtf16LeBom) + Utf8ToUtf16(out, bigEndian) + oddByte_;
    }
    return out;
}

std::string IniDocument::EncodeLineBreaks(std::string_view value) {
    std::string t;
    t.reserve(value.size() + 2);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r') {
            t += "\\n";
            // A CR followed by LF becomes one backslash and "n", not two.
            if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            t += "\\n";
        } else {
            t += c;
        }
    }
    return t;
}

// Quotes are added when a reader would trim or unquote the value; e.g. " a" becomes " a" in double
// quotes, and 'x' in single quotes becomes "'x'", which Value unquotes back to 'x'.
std::string IniDocument::EncodeValue(std::string_view value) {
    std::string t = EncodeLineBreaks(value);
    const bool quoted = t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front();
    if (!t.empty() && (IsSpace(t.front()) || IsSpace(t.back()) || quoted)) {
        t.insert(t.begin(), '"');
        t += '"';
    }
    return t;
}

} // namespace bemo
