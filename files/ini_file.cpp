#include "files/ini_file.h"

#include <algorithm>
#include <cstring>

#include "files/text_encoding.h"

namespace liftdesk {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Each byte in ASCII lower case, looked up rather than tested: names are compared and hashed on
// every lookup.
struct LowerTable {
    unsigned char lower[256];
    constexpr LowerTable() : lower() {
        for (int c = 0; c < 256; ++c)
            lower[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
};
constexpr LowerTable kLower;

unsigned char asciiLower(char c) { return kLower.lower[static_cast<unsigned char>(c)]; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Mostly spelled alike: the bytes first, then without regard to case.
    if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// Arguments become one line of valid UTF-8: a line break would start a line of its own, and an
// invalid byte would make the file read as a legacy one next time.
std::string asLineText(std::string_view s) {
    std::string out = repairUtf8(s);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string_view withoutBom(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}

// Bytes `c` in `text`, found with memchr: a file is scanned a line at a time, not a byte at a time.
std::size_t countByte(std::string_view text, char c) {
    std::size_t n = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
        if (!found) break;
        ++n;
        at = static_cast<const char*>(found) + 1;
    }
    return n;
}

}  // namespace

bool sameIniName(std::string_view a, std::string_view b) { return sameName(a, b); }

// FNV-1a over the ASCII-lower-case name, then a final mix: FNV's low bits depend only on the
// inputs' low bits, and the tables use the low bits.
std::size_t iniNameHash(std::string_view name, std::uint64_t seed) {
    std::uint64_t h = 1469598103934665603ull ^ seed;
    for (const char c : name) {
        h ^= asciiLower(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

TextLine nextTextLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    // The first "\n", then the first "\r" before it: two memchr calls, not a test of every byte.
    const char* const from = text.data() + start;
    const std::size_t rest = text.size() - start;
    const void* lf = std::memchr(from, '\n', rest);
    const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : rest;
    const void* cr = std::memchr(from, '\r', lfAt);
    const std::size_t cut = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : lfAt;
    if (cut == rest) {
        pos = text.size();
        return {text.substr(start), {}};
    }
    const std::size_t endSize = cr && lf && cut + 1 == lfAt ? 2 : 1;
    pos = start + cut + endSize;
    return {text.substr(start, cut), text.substr(start + cut, endSize)};
}

namespace {
constexpr std::size_t kLinesBetweenStopChecks = 4096;

std::size_t nameHash(std::uint32_t section, std::string_view name) { return iniNameHash(name, section); }

std::string_view eolText(std::uint8_t eol) {
    static constexpr std::string_view kEnds[] = {"", "\n", "\r\n", "\r"};
    return kEnds[eol];
}
}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    return *parseUntil(std::string(text), nullptr, isValidUtf8(withoutBom(text)));
}

std::optional<IniDocument> IniDocument::parseUntil(std::string file, const std::atomic<bool>* stop, bool utf8) {
    IniDocument doc;
    if (std::string_view(file).substr(0, kBom.size()) == kBom) {
        doc.bom_ = true;
        file.erase(0, kBom.size());
    }
    // The file's bytes become the document's: its lines are slices of them.
    doc.text_ = std::move(file);
    const std::string_view text = doc.text_;
    doc.legacy_ = !utf8;
    // At most one line for each line end, and one more: the lines are never moved while growing.
    doc.lines_.reserve(countByte(text, '\n') + countByte(text, '\r') + 1);
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (stop && ++count % kLinesBetweenStopChecks == 0 && stop->load()) return std::nullopt;
        const std::size_t start = pos;
        const TextLine line = nextTextLine(text, pos);
        const Eol eol = line.end.empty() ? Eol::None : line.end.size() == 2 ? Eol::CrLf : line.end[0] == '\n' ? Eol::Lf : Eol::Cr;
        const Slice raw{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(line.text.size())};
        // A blank line after other lines joins their run without a Line of its own.
        if (trim(line.text).empty() && !doc.lines_.empty() && doc.lines_.back().kind == Line::Kind::Other) {
            doc.joinRun(doc.lines_.back(), raw, eol);
            continue;
        }
        doc.append(doc.makeLine(raw, eol));
    }
    doc.buildIndex();
    return doc;
}

// A line that is neither section nor entry joins the run of such lines before it.
void IniDocument::append(Line line) {
    if (line.kind == Line::Kind::Other && !lines_.empty() && lines_.back().kind == Line::Kind::Other) {
        joinRun(lines_.back(), line.raw, line.eol);
        return;
    }
    lines_.push_back(line);
}

void IniDocument::joinRun(Line& run, Slice next, Eol eol) {
    const std::string_view between = eolText(static_cast<std::uint8_t>(run.eol));
    if (run.raw.at + run.raw.size + between.size() == next.at) {
        // Neighbours in text_, as lines read from a file are: the run reaches to the next line's end.
        run.raw.size = next.at + next.size - run.raw.at;
    } else {
        run.raw = keep(std::string(rawOf(run)) + std::string(between) + std::string(bytes(next)), false);
    }
    run.eol = eol;
}

IniDocument::Slice IniDocument::keep(std::string_view piece, bool decoded) {
    std::string& buffer = decoded ? utf8_ : text_;
    const Slice slice{static_cast<std::uint32_t>(buffer.size()), static_cast<std::uint32_t>(piece.size())};
    buffer.append(piece);
    return slice;
}

std::string_view IniDocument::nameOf(const Line& line) const {
    return cut(line.decoded ? utf8_ : text_, line.name);
}

std::string_view IniDocument::valueOf(const Line& line) const {
    return cut(line.decoded ? utf8_ : text_, line.value);
}

namespace {
// Slots for an open-addressing table of `items`: a power of two, at most half full.
std::size_t tableSize(std::size_t items) {
    std::size_t capacity = 16;
    while (capacity < 2 * items) capacity *= 2;
    return capacity;
}
}  // namespace

void IniDocument::buildIndex() {
    sections_.clear();
    std::size_t entries = 0, headers = 0;
    for (const Line& line : lines_) {
        entries += line.kind == Line::Kind::Entry;
        headers += line.kind == Line::Kind::Section;
    }
    const std::size_t capacity = tableSize(entries);
    slots_.assign(capacity, 0);
    sectionSlots_.assign(tableSize(headers), 0);

    std::uint32_t current = kNoSection;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.kind == Line::Kind::Section) {
            const std::string_view name = nameOf(line);
            std::uint32_t& slot = sectionSlot(name);
            if (slot == 0) {
                sections_.push_back(Section{i, {}});
                slot = static_cast<std::uint32_t>(sections_.size());
            }
            current = slot - 1;
        } else if (line.kind == Line::Kind::Entry) {
            line.section = current;
            if (current == kNoSection) continue;
            const std::string_view name = nameOf(line);
            std::size_t slot = nameHash(current, name) & (capacity - 1);
            for (; slots_[slot] != 0; slot = (slot + 1) & (capacity - 1)) {
                const Line& other = lines_[slots_[slot] - 1];
                if (other.section == current && sameName(nameOf(other), name)) break;
            }
            if (slots_[slot] != 0) continue;  // the first of duplicate keys wins
            slots_[slot] = static_cast<std::uint32_t>(i + 1);
            sections_[current].keyLines.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

std::size_t IniDocument::sectionSlotIndex(std::string_view name) const {
    const std::size_t mask = sectionSlots_.size() - 1;
    std::size_t slot = iniNameHash(name) & mask;
    for (; sectionSlots_[slot] != 0; slot = (slot + 1) & mask)
        if (sameName(nameOf(lines_[sections_[sectionSlots_[slot] - 1].header]), name)) break;
    return slot;
}

std::uint32_t& IniDocument::sectionSlot(std::string_view name) { return sectionSlots_[sectionSlotIndex(name)]; }

std::uint32_t IniDocument::sectionOf(std::string_view name) const {
    if (sectionSlots_.empty()) return kNoSection;
    return sectionSlots_[sectionSlotIndex(trim(name))] - 1;  // 0 (a free slot) becomes kNoSection
}

IniDocument IniDocument::load(const std::string& path) {
    const Result<std::string> text = readWholeFile(path);
    return parse(text ? text.value() : std::string());
}

Result<IniDocument> IniDocument::read(const std::string& path, const std::atomic<bool>* stop) {
    Result<std::string> text = readWholeFile(path);
    if (!text) return text.error();
    // UTF-16 is no UTF-8 text even where its bytes pass for it (NULs are valid UTF-8): read as
    // such, its names and values would be cut at every other byte.
    const std::string form = undecodableForm(text.value());
    const bool utf16 = form == kUtf16Le || form == kUtf16Be;
    // Checked once: the parse is told what the check found.
    const std::string_view body = withoutBom(text.value());
    const bool utf8 = !utf16 && isValidUtf8(body);
    if (utf16 || !(utf8 || isValidGb18030(body))) {
        return Error::file(ErrorCode::FileUndecodable, path).withDetail(utf16 ? form : std::string());
    }
    std::optional<IniDocument> doc = parseUntil(std::move(text.value()), stop, utf8);
    if (!doc) return Error::file(ErrorCode::Interrupted, path);
    return std::move(*doc);
}

IniDocument::Line IniDocument::makeLine(std::string_view raw, Eol eol) { return makeLine(keep(raw, false), eol); }

IniDocument::Line IniDocument::makeLine(Slice rawSlice, Eol eol) {
    Line line;
    line.raw = rawSlice;
    line.eol = eol;
    line.decoded = legacy_;
    // A view of text_: nothing is appended to text_ while it is in use (decoded pieces go to utf8_).
    const std::string_view raw = bytes(rawSlice);
    // GB18030 trail bytes include '[' and ']', so the structure is read from the decoded text (an
    // ASCII line is its own decoded text).
    const bool decode = legacy_ && !isAscii(raw);
    const std::string decoded = decode ? gb18030ToUtf8(raw) : std::string();
    const std::string_view text = trim(decode ? std::string_view(decoded) : raw);
    // A piece of the line: a slice of its own bytes in text_, or its decoded form kept in utf8_.
    const auto slice = [&](std::string_view piece) {
        if (legacy_) return keep(piece, true);
        return Slice{rawSlice.at + static_cast<std::uint32_t>(piece.data() - raw.data()),
                     static_cast<std::uint32_t>(piece.size())};
    };
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close != std::string_view::npos) {
            line.kind = Line::Kind::Section;
            line.name = slice(trim(text.substr(1, close - 1)));
        }
    } else if (!text.empty() && text.front() != ';') {
        const auto eq = text.find('=');
        const std::string_view name = eq == std::string_view::npos ? std::string_view() : trim(text.substr(0, eq));
        if (!name.empty()) {
            line.kind = Line::Kind::Entry;
            line.name = slice(name);
            line.value = slice(trim(text.substr(eq + 1)));
        }
    }
    return line;
}

std::string IniDocument::toFileEncoding(std::string_view utf8) const {
    return legacy_ ? utf8ToGb18030(utf8) : std::string(utf8);
}

IniDocument::Eol IniDocument::lineEnd() const {
    for (const Line& line : lines_) {
        // A run of other lines ends its inner lines too: the first of them counts.
        if (line.kind == Line::Kind::Other) {
            std::size_t pos = 0;
            const TextLine first = nextTextLine(rawOf(line), pos);
            if (!first.end.empty()) return first.end == "\n" ? Eol::Lf : first.end == "\r" ? Eol::Cr : Eol::CrLf;
        }
        if (line.eol != Eol::None) return line.eol;
    }
    return Eol::Lf;
}

const IniDocument::Line* IniDocument::find(std::string_view section, std::string_view key) const {
    const std::uint32_t ordinal = sectionOf(section);
    if (ordinal == kNoSection) return nullptr;
    key = trim(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = nameHash(ordinal, key) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const Line& line = lines_[slots_[slot] - 1];
        if (line.section == ordinal && sameName(nameOf(line), key)) return &line;
    }
    return nullptr;
}

std::string IniDocument::get(std::string_view section, std::string_view key, std::string_view def) const {
    const Line* line = find(section, key);
    return std::string(line ? valueOf(*line) : def);
}

bool IniDocument::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

void IniDocument::set(std::string_view sectionArg, std::string_view keyArg, std::string_view valueArg) {
    const std::string section{trim(asLineText(sectionArg))};
    const std::string key{trim(asLineText(keyArg))};
    const std::string value{trim(asLineText(valueArg))};
    if (section.empty() || key.empty()) return;
    edited_ = true;
    setLine(section, key, value);
    // A legacy file whose only non-UTF-8 bytes were just replaced will be read as UTF-8 from now
    // on, and a line may then belong to another section than before: read it as that now, and
    // write the value again if it no longer lands where asked.
    if (legacy_ && isValidUtf8(serialize().substr(bom_ ? kBom.size() : 0))) {
        *this = parse(serialize());
        if (get(section, key) != value) setLine(section, key, value);
        edited_ = true;
    }
}

void IniDocument::setLine(const std::string& section, const std::string& key, const std::string& value) {
    if (const Line* found = find(section, key)) {
        Line& line = lines_[static_cast<std::size_t>(found - lines_.data())];
        // Keep the key as spelled and the spacing up to the value. '=' is never part of a
        // multi-byte character, in UTF-8 or in GB18030, so the first one in the raw bytes is it.
        const std::string raw(rawOf(line));
        std::size_t cut = raw.find('=') + 1;
        while (cut < raw.size() && isBlank(raw[cut])) ++cut;
        const std::string fileValue = toFileEncoding(value);
        line.raw = keep(raw.substr(0, cut) + fileValue, false);
        line.value = legacy_ ? keep(value, true)
                             : Slice{line.raw.at + static_cast<std::uint32_t>(cut), static_cast<std::uint32_t>(fileValue.size())};
        return;
    }

    const Eol eol = lineEnd();
    auto insertAt = [&](std::size_t pos, const std::string& raw) {
        if (pos > 0 && lines_[pos - 1].eol == Eol::None) lines_[pos - 1].eol = eol;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), makeLine(raw, eol));
    };
    const std::string entry = toFileEncoding(key) + "=" + toFileEncoding(value);

    const std::uint32_t ordinal = sectionOf(section);
    if (ordinal == kNoSection) {
        insertAt(lines_.size(), "[" + toFileEncoding(section) + "]");
        insertAt(lines_.size(), entry);
    } else {
        // After the section's last entry, so that comments and blank lines that lead into the next
        // section stay with it.
        const std::size_t header = sections_[ordinal].header;
        std::size_t pos = header + 1;
        for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i)
            if (lines_[i].kind == Line::Kind::Entry) pos = i + 1;
        insertAt(pos, entry);
    }
    buildIndex();
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    const std::uint32_t ordinal = sectionOf(section);
    if (ordinal == kNoSection) return out;
    out.reserve(sections_[ordinal].keyLines.size());
    for (const std::uint32_t line : sections_[ordinal].keyLines) out.emplace_back(nameOf(lines_[line]));
    return out;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    out.reserve(sections_.size());
    for (const Section& section : sections_) out.emplace_back(nameOf(lines_[section.header]));
    return out;
}

std::string IniDocument::serialize() const {
    std::string out = bom_ ? std::string(kBom) : std::string();
    std::size_t size = out.size();
    for (const Line& line : lines_) size += line.raw.size + 2;
    out.reserve(size);
    for (const Line& line : lines_) {
        out += rawOf(line);
        out += eolText(static_cast<std::uint8_t>(line.eol));
    }
    return out;
}

Result<Done> IniDocument::saveAtomic(const std::string& path) const { return saveFile(path, serialize()); }

std::string readProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view def) {
    return IniDocument::load(path).get(section, key, def);
}

bool updateProfile(const std::string& path, const std::function<void(IniDocument&)>& change) {
    const Result<IniDocument> read = IniDocument::read(path);
    // Rewriting a file we could not read would replace all its settings with the changed ones.
    if (!read && read.error().code != ErrorCode::FileMissing) return false;
    IniDocument doc = read ? read.value() : IniDocument();
    const std::string before = doc.serialize();
    change(doc);
    if (read && doc.serialize() == before) return true;
    return doc.saveAtomic(path).ok();
}

bool writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    return updateProfile(path, [&](IniDocument& doc) { doc.set(section, key, value); });
}

}  // namespace liftdesk
