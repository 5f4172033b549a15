#include "files/ini_file.h"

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

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// Names are listed once, in the spelling of their first appearance.
void appendOnce(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (sameName(n, name)) return;
    names.push_back(name);
}

// Arguments become one line of valid UTF-8: a line break would start a line of its own, and an
// invalid byte would make the file read as a legacy one next time.
std::string asLineText(std::string_view s) {
    std::string out = repairUtf8(s);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

bool isDecodable(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return isValidUtf8(text) || isValidGb18030(text);
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    if (text.substr(0, kBom.size()) == kBom) {
        doc.bom_ = true;
        text.remove_prefix(kBom.size());
    }
    doc.legacy_ = !isValidUtf8(text);
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        std::string eol;
        if (nl == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(nl + 1);
            eol = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                eol = "\r\n";
            }
        }
        doc.lines_.push_back(doc.makeLine(std::string(line), std::move(eol)));
    }
    return doc;
}

IniDocument IniDocument::load(const std::string& path) {
    const Result<std::string> text = readWholeFile(path);
    return parse(text ? text.value() : std::string());
}

Result<IniDocument> IniDocument::read(const std::string& path) {
    const Result<std::string> text = readWholeFile(path);
    if (!text) return text.error();
    if (!isDecodable(text.value())) {
        Error undecodable{ErrorCode::FileUndecodable};
        undecodable.subject = path;
        return undecodable;
    }
    return parse(text.value());
}

IniDocument::Line IniDocument::makeLine(std::string raw, std::string eol) const {
    Line line;
    // GB18030 trail bytes include '[' and ']', so the structure is read from the decoded text.
    const std::string decoded = legacy_ ? gb18030ToUtf8(raw) : raw;
    const std::string_view text = trim(decoded);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close != std::string_view::npos) {
            line.kind = Line::Kind::Section;
            line.name = std::string(trim(text.substr(1, close - 1)));
        }
    } else if (!text.empty() && text.front() != ';') {
        const auto eq = text.find('=');
        if (eq != std::string_view::npos && !trim(text.substr(0, eq)).empty()) {
            line.kind = Line::Kind::Entry;
            line.name = std::string(trim(text.substr(0, eq)));
            line.value = std::string(trim(text.substr(eq + 1)));
        }
    }
    line.raw = std::move(raw);
    line.eol = std::move(eol);
    return line;
}

std::string IniDocument::toFileEncoding(std::string_view utf8) const {
    return legacy_ ? utf8ToGb18030(utf8) : std::string(utf8);
}

std::string IniDocument::lineEnd() const {
    for (const Line& line : lines_)
        if (!line.eol.empty()) return line.eol;
    return "\n";
}

const IniDocument::Line* IniDocument::find(std::string_view section, std::string_view key) const {
    section = trim(section);
    key = trim(key);
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Section) inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Entry && sameName(line.name, key)) return &line;
    }
    return nullptr;
}

std::string IniDocument::get(std::string_view section, std::string_view key, std::string_view def) const {
    const Line* line = find(section, key);
    return line ? line->value : std::string(def);
}

bool IniDocument::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

void IniDocument::set(std::string_view sectionArg, std::string_view keyArg, std::string_view valueArg) {
    const std::string section{trim(asLineText(sectionArg))};
    const std::string key{trim(asLineText(keyArg))};
    const std::string value{trim(asLineText(valueArg))};
    if (section.empty() || key.empty()) return;
    setLine(section, key, value);
    // A legacy file whose only non-UTF-8 bytes were just replaced will be read as UTF-8 from now
    // on, and a line may then belong to another section than before: read it as that now, and
    // write the value again if it no longer lands where asked.
    if (legacy_ && isValidUtf8(serialize().substr(bom_ ? kBom.size() : 0))) {
        legacy_ = false;
        for (Line& line : lines_) line = makeLine(std::move(line.raw), std::move(line.eol));
        if (get(section, key) != value) setLine(section, key, value);
    }
}

void IniDocument::setLine(const std::string& section, const std::string& key, const std::string& value) {
    if (const Line* found = find(section, key)) {
        Line& line = lines_[static_cast<std::size_t>(found - lines_.data())];
        // Keep the key as spelled and the spacing up to the value. '=' is never part of a
        // multi-byte character, in UTF-8 or in GB18030, so the first one in the raw bytes is it.
        std::size_t cut = line.raw.find('=') + 1;
        while (cut < line.raw.size() && isBlank(line.raw[cut])) ++cut;
        line.raw = line.raw.substr(0, cut) + toFileEncoding(value);
        line.value = value;
        return;
    }

    const std::string eol = lineEnd();
    auto insertAt = [&](std::size_t pos, std::string raw) {
        if (pos > 0 && lines_[pos - 1].eol.empty()) lines_[pos - 1].eol = eol;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), makeLine(std::move(raw), eol));
    };
    const std::string entry = toFileEncoding(key) + "=" + toFileEncoding(value);

    std::size_t header = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Kind::Section && sameName(lines_[i].name, section)) {
            header = i;
            break;
        }
    }
    if (header == lines_.size()) {
        insertAt(lines_.size(), "[" + toFileEncoding(section) + "]");
        insertAt(lines_.size(), entry);
        return;
    }
    // After the section's last entry, so that comments and blank lines that lead into the next
    // section stay with it.
    std::size_t pos = header + 1;
    for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i)
        if (lines_[i].kind == Line::Kind::Entry) pos = i + 1;
    insertAt(pos, entry);
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    section = trim(section);
    std::vector<std::string> out;
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Section) {
            inSection = sameName(line.name, section);
        } else if (inSection && line.kind == Line::Kind::Entry) {
            appendOnce(out, line.name);
        }
    }
    return out;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    for (const Line& line : lines_)
        if (line.kind == Line::Kind::Section) appendOnce(out, line.name);
    return out;
}

std::string IniDocument::serialize() const {
    std::string out = bom_ ? std::string(kBom) : std::string();
    for (const Line& line : lines_) out += line.raw + line.eol;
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
