#pragma once
// Private-profile files (settings and language files): sections and keys match without regard to
// ASCII case, the first of duplicate keys wins, values are trimmed. A document keeps the file's
// lines as read, so a write changes one line and keeps every other byte. Files that are not valid
// UTF-8 are legacy GB18030 files: their names and values are read as UTF-8 and written back as
// GB18030. Nothing here throws. A file over kMaxIniFileBytes, far beyond any settings or language
// file, counts as unreadable: it reads as empty and is never rewritten, so a stray huge file
// neither stalls start-up nor is replaced by a small one.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "files/safe_file.h"

namespace liftdesk {

constexpr std::size_t kMaxIniFileBytes = kMaxTextFileBytes;

class IniDocument {
public:
    static IniDocument parse(std::string_view text);   // a UTF-8 byte-order mark is skipped (and kept)
    static IniDocument load(const std::string& path);  // missing or unreadable file -> empty document
    // The whole file, which must be valid UTF-8 or GB18030 text (else FileUndecodable); the file
    // layer's Error (see safe_file.h) on any failure, FileMissing included.
    static Result<IniDocument> read(const std::string& path);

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
    // saveFile: a regular file (or a symbolic link's target) is replaced through a temporary file,
    // so readers see the old file or the new one, never a part; on failure the old file is intact.
    Result<Done> saveAtomic(const std::string& path) const;

    bool isLegacyEncoding() const { return legacy_; }

private:
    struct Line {
        enum class Kind { Other, Section, Entry };
        std::string raw;    // bytes as in the file, without the line end
        std::string eol;    // "\r\n", "\n", or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name;   // section or key name, UTF-8, trimmed
        std::string value;  // entry value, UTF-8, trimmed
    };

    Line makeLine(std::string raw, std::string eol) const;
    std::string toFileEncoding(std::string_view utf8) const;
    std::string lineEnd() const;
    const Line* find(std::string_view section, std::string_view key) const;
    void setLine(const std::string& section, const std::string& key, const std::string& value);

    std::vector<Line> lines_;
    bool bom_ = false;
    bool legacy_ = false;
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
