#pragma once
// Private-profile files (settings and language files): sections and keys match without regard to
// ASCII case, the first of duplicate keys wins, values are trimmed. A document keeps the file's
// lines as read, so a write changes one line and keeps every other byte. A line ends at "\n",
// "\r\n" or a lone "\r" (kept as it was). Parsing is one pass; sections and keys are found through
// an index built with it, so a lookup does not depend on the file's length, and a run of blank or
// comment lines is kept as one piece, so a file costs little more memory than its bytes. Files that are not valid
// UTF-8 are legacy GB18030 files: their names and values are read as UTF-8 and written back as
// GB18030. Nothing here throws. A file over kMaxIniFileBytes, far beyond any settings or language
// file, counts as unreadable: it reads as empty and is never rewritten, so a stray huge file
// neither stalls start-up nor is replaced by a small one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "files/safe_file.h"

namespace liftdesk {

constexpr std::size_t kMaxIniFileBytes = kMaxTextFileBytes;

// One line of a text: its bytes and the line end that follows them ("" for a last line without).
struct TextLine {
    std::string_view text;
    std::string_view end;
};
// The line that starts at `pos`, which moves on to the next one; lines end at "\n", "\r\n" or a
// lone "\r". Every reader of INI lines cuts them here.
TextLine nextTextLine(std::string_view text, std::size_t& pos);

// Section and key names match without regard to ASCII case; the hash agrees with the match.
bool sameIniName(std::string_view a, std::string_view b);
std::size_t iniNameHash(std::string_view name, std::uint64_t seed = 0);

class IniDocument {
public:
    static IniDocument parse(std::string_view text);   // a UTF-8 byte-order mark is skipped (and kept)
    static IniDocument load(const std::string& path);  // missing or unreadable file -> empty document
    // The whole file, which must be valid UTF-8 or GB18030 text and not UTF-16 (else
    // FileUndecodable; detail: "UTF-16LE" or "UTF-16BE" for UTF-16); the file
    // layer's Error (see safe_file.h) on any failure, FileMissing included. Once `stop` is set the
    // parse ends within a few thousand lines: Interrupted.
    static Result<IniDocument> read(const std::string& path, const std::atomic<bool>* stop = nullptr);

    // Value of the first matching key in a matching section, trimmed; def when there is none.
    std::string get(std::string_view section, std::string_view key, std::string_view def = {}) const;
    bool has(std::string_view section, std::string_view key) const;
    // Changes the first matching key in place, or adds the key at the end of the first matching
    // section, or adds the section at the end of the document. Line breaks in the arguments become
    // spaces and invalid UTF-8 bytes U+FFFD; an empty section or key does nothing.
    void set(std::string_view section, std::string_view key, std::string_view value);
    std::vector<std::string> keys(std::string_view section) const;  // file order, each name once
    std::vector<std::string> sections() const;                      // file order, each name once
    std::string serialize() const;
    // The bytes parsed, without a byte-order mark, while nothing was set since: what serialize()
    // gives then (less the mark), without a copy. nullopt once set() has changed the document.
    std::optional<std::string_view> textAsRead() const {
        return edited_ ? std::nullopt : std::optional<std::string_view>(text_);
    }
    // saveFile: a regular file (or a symbolic link's target) is replaced through a temporary file,
    // so readers see the old file or the new one, never a part; on failure the old file is intact.
    Result<Done> saveAtomic(const std::string& path) const;

    bool isLegacyEncoding() const { return legacy_; }

private:
    enum class Eol : std::uint8_t { None, Lf, CrLf, Cr };
    static constexpr std::uint32_t kNoSection = 0xFFFFFFFFu;

    // A line holds no strings of its own: its bytes are a slice of text_ (the file as read, and
    // every line made since, appended), its name and value slices of text_ too, or of utf8_ for a
    // legacy (GB18030) file, whose names and values are kept decoded. A large file thus costs a
    // few dozen bytes a line beyond its own size.
    struct Slice {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    struct Line {
        enum class Kind : std::uint8_t { Other, Section, Entry };
        Slice raw;    // bytes as in the file, without the line end; Other: a run of lines that are
                      // neither section nor entry, their inner line ends included
        Slice name;   // section or key name, UTF-8, trimmed
        Slice value;  // entry value, UTF-8, trimmed
        std::uint32_t section = kNoSection;  // Entry: the section it stands in (index of sections_)
        Eol eol = Eol::None;
        Kind kind = Kind::Other;
        bool decoded = false;  // name and value are slices of utf8_
    };
    struct Section {
        std::size_t header = 0;                // line of its first header
        std::vector<std::uint32_t> keyLines;   // the first entry of each key, in file order
    };

    // `utf8`: the file's bytes after any byte-order mark are valid UTF-8 (the caller has checked).
    static std::optional<IniDocument> parseUntil(std::string file, const std::atomic<bool>* stop, bool utf8);
    Line makeLine(Slice raw, Eol eol);        // `raw` is already in text_
    Line makeLine(std::string_view raw, Eol eol);  // appends `raw` to text_ first
    // Slices always lie inside their buffer, so they are cut without a bounds check.
    static std::string_view cut(const std::string& buffer, Slice slice) {
        return std::string_view(buffer.data() + slice.at, slice.size);
    }
    std::string_view bytes(Slice raw) const { return cut(text_, raw); }
    std::string_view rawOf(const Line& line) const { return bytes(line.raw); }
    std::string_view nameOf(const Line& line) const;
    std::string_view valueOf(const Line& line) const;
    Slice keep(std::string_view piece, bool decoded);  // appends to utf8_ (decoded) or text_
    void append(Line line);
    void joinRun(Line& run, Slice next, Eol eol);  // the next line of a run of other lines
    void buildIndex();
    std::uint32_t sectionOf(std::string_view name) const;  // kNoSection when there is none
    std::size_t sectionSlotIndex(std::string_view name) const;  // its slot, or the free slot it would take
    std::uint32_t& sectionSlot(std::string_view name);
    std::string toFileEncoding(std::string_view utf8) const;
    Eol lineEnd() const;
    const Line* find(std::string_view section, std::string_view key) const;
    void setLine(const std::string& section, const std::string& key, const std::string& value);

    std::vector<Line> lines_;
    std::string text_;  // the bytes every line's slices point into (the file, then lines made since)
    std::string utf8_;  // a legacy file's names and values, decoded
    bool edited_ = false;  // set() was called: text_ holds more than the file's bytes
    bool bom_ = false;
    bool legacy_ = false;
    // The index: two open-addressing tables (index + 1, 0 for a free slot), hashed without regard
    // to ASCII case: sections (of sections_) by name, and entry lines by section and key, holding
    // each key's first entry.
    std::vector<Section> sections_;
    std::vector<std::uint32_t> sectionSlots_;
    std::vector<std::uint32_t> slots_;
};

// Private-profile style helpers that read the file afresh on each call.
std::string readProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view def = {});
// Reads the file, lets `change` edit it and saves it when that changed anything. Creates the file
// when missing; false (file untouched) when it exists but cannot be read as a whole (see
// IniDocument::read), or cannot be replaced.
bool updateProfile(const std::string& path, const std::function<void(IniDocument&)>& change);
// updateProfile with one key set.
bool writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace liftdesk
