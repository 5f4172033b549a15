#pragma once
// The current language file, chosen by the language name it declares, and the lookup of texts in
// it. The choice is recorded in the settings file. The file's texts are parsed once into a table
// when the language is selected, and read again only when the file has changed since, checked on
// each selection and on reloadIfChanged(): a lookup touches no file. Lookups may come from any
// thread; selecting a language, applying texts and the language-list queries belong to the
// window's thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/ini_file.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

// What applying texts needs of a window.
class LabelledWindow {
public:
    virtual ~LabelledWindow() = default;
    virtual void setCaption(const std::string& text) = 0;
    virtual std::vector<int> childControlIds() const = 0;  // window order
    virtual void setControlText(int id, const std::string& text) = 0;
};

class LanguageCatalog {
public:
    // settingsPath: the settings file; languageDir: the folder holding the *.ini language files.
    LanguageCatalog(std::string settingsPath, std::string languageDir);
    LanguageCatalog(const LanguageCatalog&) = delete;
    LanguageCatalog& operator=(const LanguageCatalog&) = delete;

    // Chooses the first enumerated file whose "Setting"/"Language" equals the name exactly (an
    // empty name means the one recorded in the settings file, or "English"), and records the name
    // in the settings file even when no file matched. Without a match the current file stays;
    // but when the recorded language has no file, English is chosen and recorded if it has one.
    void selectLanguage(const std::string& requestedName);
    // Reads the current file again when it changed on disk since it was read (a file that has
    // gone gives empty lookups). The table is otherwise kept as read.
    void reloadIfChanged();

    // Section "String" of the current file as last read, at most capacity - 1 characters; "" when
    // the key, the file or a current choice is missing. Thread-safe; a hash lookup, no file access.
    std::string lookup(const std::string& key, int capacity) const;
    // True, with the text, when the lookup gives a non-empty text. Thread-safe.
    bool lookupSucceeded(const std::string& key, int capacity, std::string& text) const;
    // A lookup bound to this catalog, which must outlive it.
    TextLookup textLookup() const;

    // Caption from "IDD<d>_Title", each child from "IDD<d>_<id>" (capacity 999); a missing or
    // empty text leaves what the window shows.
    void applyTexts(LabelledWindow& window, int dialogId) const;

    std::string currentFile() const;
    const std::string& settingsPath() const { return settingsPath_; }
    const std::string& languageDir() const { return languageDir_; }

    // The *.ini files of the language folder, in the order the directory lists them, without
    // directories or other non-regular files.
    std::vector<std::string> languageFiles() const;

    struct LanguageListEntry {
        std::string displayName;   // may be empty when the settings file has no name for it
        std::string languageName;
    };
    // One entry per language file that declares a language, in enumeration order, and in
    // currentDisplayName the display name of the language recorded in the settings file ("" if
    // no file declares it).
    std::vector<LanguageListEntry> languageList(std::string& currentDisplayName) const;
    // The language name a display name stands for, from the settings file; "" when unknown.
    std::string languageForDisplayName(const std::string& displayName) const;

private:
    struct FileStamp {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const FileStamp& o) const;
    };
    // Keys compare without regard to ASCII case, as in the files.
    struct KeyHash {
        std::size_t operator()(std::string_view key) const;
    };
    struct KeyEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using TextTable = std::unordered_map<std::string, std::string, KeyHash, KeyEqual>;

    static bool stampOf(const std::string& path, FileStamp& stamp);
    static std::unique_ptr<const TextTable> readTexts(const std::string& path);
    // The first enumerated file declaring the language, or "".
    std::string fileDeclaring(const std::string& languageName) const;
    void load(const std::string& path);

    const std::string settingsPath_;
    const std::string languageDir_;
    mutable std::mutex mutex_;
    std::string currentFile_;
    FileStamp stamp_;  // of currentFile_ when it was read
    // Section "String" of currentFile_ (null: none), read by lookups without a lock. Every table
    // read stays until the catalog goes, since a lookup on another thread may still be reading an
    // older one; a file version read before is not read again, which bounds them.
    std::atomic<const TextTable*> texts_{nullptr};
    struct ReadTable {
        std::string path;
        FileStamp stamp;
        std::unique_ptr<const TextTable> table;
    };
    std::vector<ReadTable> tables_;
};

}  // namespace liftdesk
