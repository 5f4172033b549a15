#include "i18n/language_catalog.h"

#include <filesystem>

#include "files/text_encoding.h"
#include "i18n/field_value.h"
#include "i18n/text_keys.h"

namespace liftdesk {

namespace {

constexpr const char* kSettingSection = "Setting";
constexpr const char* kLanguageKey = "Language";
constexpr const char* kStringSection = "String";
constexpr const char* kDefaultLanguage = "English";

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A text as a buffer of `capacity` characters would hold it, the last place kept for the end mark.
std::string cut(std::string_view text, int capacity) {
    if (capacity <= 1) return {};
    // No more bytes than places: no more characters either, nothing to cut.
    if (text.size() < static_cast<std::size_t>(capacity)) return std::string(text);
    return truncateUtf8(text, static_cast<std::size_t>(capacity - 1));
}

// A value of a language file or the settings file, its surrounding quotes dropped (field_value.h).
std::string profileValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view def = {}) {
    return fieldValue(readProfileString(path, section, key, def));
}

bool hasIniExtension(const std::string& name) {
    // The pattern "*.ini" matched names without regard to case where the files came from.
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".ini";
}

}  // namespace

bool LanguageCatalog::FileStamp::operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && mtimeSec == o.mtimeSec &&
           mtimeNsec == o.mtimeNsec;
}

LanguageCatalog::LanguageCatalog(std::string settingsPath, std::string languageDir)
    : settingsPath_(std::move(settingsPath)), languageDir_(std::move(languageDir)) {}

std::vector<std::string> LanguageCatalog::languageFiles() const {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // UTF-8 names with '/' on every platform (Windows would give its ANSI code page and '\\').
    for (fs::directory_iterator it(fs::u8path(languageDir_), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        std::error_code statError;
        if (hasIniExtension(name) && fs::is_regular_file(it->status(statError)) && !statError)
            files.push_back(it->path().generic_u8string());
    }
    return files;
}

std::string LanguageCatalog::fileDeclaring(const std::string& languageName) const {
    for (const std::string& file : languageFiles()) {
        const std::string declared = cut(profileValue(file, kSettingSection, kLanguageKey), kLongText);
        if (!declared.empty() && declared == languageName) return file;
    }
    return {};
}

void LanguageCatalog::selectLanguage(const std::string& requestedName) {
    const bool recorded = requestedName.empty();
    const std::string stored = readProfileString(settingsPath_, kSettingSection, kLanguageKey);
    std::string name = recorded ? cut(fieldValue(stored.empty() ? kDefaultLanguage : stored), kLongText) : requestedName;
    std::string chosen = fileDeclaring(name);
    // A language chosen while its file was missing, or whose file has gone since, must not leave
    // a start without texts. English is recorded with it, so the language list names what is shown.
    if (chosen.empty() && recorded && name != kDefaultLanguage) {
        std::string english = fileDeclaring(kDefaultLanguage);
        if (!english.empty()) {
            chosen = std::move(english);
            name = kDefaultLanguage;
        }
    }
    // A settings file we cannot write only means the choice is not remembered. A choice it holds
    // already (quoted, say) is left as written.
    if (stored.empty() || fieldValue(stored) != name)
        (void)writeProfileString(settingsPath_, kSettingSection, kLanguageKey, name);
    if (!chosen.empty()) load(chosen);
}

std::size_t LanguageCatalog::KeyHash::operator()(std::string_view key) const {
    // The lower-cased bytes taken eight at a time, one multiplication per eight: every text the
    // window shows for an answer is looked up, so the hash is on the answer path.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = key.size() * kMultiplier;
    std::uint64_t word = 0;
    unsigned filled = 0;
    for (char c : key) {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(asciiLower(c))) << (8 * filled);
        if (++filled == 8) {
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 29;
            word = 0;
            filled = 0;
        }
    }
    hash = (hash ^ word) * kMultiplier;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool LanguageCatalog::KeyEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::unique_ptr<const LanguageCatalog::TextTable> LanguageCatalog::readTexts(const std::string& path) {
    const IniDocument doc = IniDocument::load(path);
    auto table = std::make_unique<TextTable>();
    // keys() names each key once, and get() gives the first of duplicates, as a lookup in the file would.
    for (const std::string& key : doc.keys(kStringSection)) table->emplace(key, fieldValue(doc.get(kStringSection, key)));
    return table;
}

void LanguageCatalog::load(const std::string& path) {
    FileStamp stamp;
    const bool exists = stampOf(path, stamp);
    std::lock_guard<std::mutex> lock(mutex_);
    currentFile_ = path;
    stamp_ = stamp;
    if (!exists) {
        texts_.store(nullptr, std::memory_order_release);
        return;
    }
    for (const ReadTable& read : tables_) {
        if (read.path == path && read.stamp == stamp) {
            texts_.store(read.table.get(), std::memory_order_release);
            return;
        }
    }
    tables_.push_back({path, stamp, readTexts(path)});
    texts_.store(tables_.back().table.get(), std::memory_order_release);
}

void LanguageCatalog::reloadIfChanged() {
    const std::string path = currentFile();
    if (path.empty()) return;
    FileStamp stamp;
    const bool exists = stampOf(path, stamp);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool loaded = texts_.load(std::memory_order_relaxed) != nullptr;
        if (exists == loaded && (!exists || stamp == stamp_)) return;
    }
    load(path);
}

std::string LanguageCatalog::lookup(const std::string& key, int capacity) const {
    const TextTable* texts = texts_.load(std::memory_order_acquire);
    if (!texts) return {};
    const auto found = texts->find(key);
    return found == texts->end() ? std::string() : cut(found->second, capacity);
}

bool LanguageCatalog::lookupSucceeded(const std::string& key, int capacity, std::string& text) const {
    text = lookup(key, capacity);
    return !text.empty();
}

TextLookup LanguageCatalog::textLookup() const {
    return [this](const std::string& key, int capacity) { return lookup(key, capacity); };
}

void LanguageCatalog::applyTexts(LabelledWindow& window, int dialogId) const {
    std::string text;
    if (lookupSucceeded(titleKey(dialogId), kLongText, text)) window.setCaption(text);
    for (int id : window.childControlIds())
        if (lookupSucceeded(controlKey(dialogId, id), kLongText, text)) window.setControlText(id, text);
}

std::string LanguageCatalog::currentFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentFile_;
}

std::vector<LanguageCatalog::LanguageListEntry> LanguageCatalog::languageList(std::string& currentDisplayName) const {
    const IniDocument settings = IniDocument::load(settingsPath_);
    const std::string current = cut(fieldValue(settings.get(kSettingSection, kLanguageKey, kDefaultLanguage)), kShortText);
    currentDisplayName.clear();
    std::vector<LanguageListEntry> entries;
    for (const std::string& file : languageFiles()) {
        const std::string declared = cut(profileValue(file, kSettingSection, kLanguageKey), kShortText);
        if (declared.empty()) continue;
        std::string display = cut(fieldValue(settings.get(kStringSection, displayNameKey(current, declared))), kShortText);
        if (declared == current) currentDisplayName = display;
        entries.push_back({std::move(display), declared});
    }
    return entries;
}

std::string LanguageCatalog::languageForDisplayName(const std::string& displayName) const {
    return cut(profileValue(settingsPath_, kStringSection, displayName), kShortText);
}

}  // namespace liftdesk
