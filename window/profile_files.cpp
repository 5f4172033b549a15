#include "window/profile_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "client/profile_layout.h"
#include "files/ini_file.h"
#include "files/text_encoding.h"

namespace liftdesk {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFolderSection = "Setting";
constexpr const char* kFolderKey = "ProfileFolder";

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isLayoutProblem(ProfileProblem problem) {
    switch (problem) {
    case ProfileProblem::UnclosedSection:
    case ProfileProblem::RepeatedSection:
    case ProfileProblem::NotKeyValue:
    case ProfileProblem::KeyBeforeSection:
    case ProfileProblem::RepeatedKey: return true;
    default: return false;
    }
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    // Not there yet (or not comparable): by the names the system resolves them to.
    return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error) && !error;
}
}  // namespace

std::vector<ProfileRefusal> layoutFaults(std::string text, std::size_t limit) {
    std::vector<ProfileRefusal> faults;
    // Each fault found is blanked out (its line kept, so the numbers stay) and the rest checked again.
    while (faults.size() < limit) {
        std::optional<ProfileRefusal> fault = checkProfileLayout(text);
        if (!fault || fault->line <= 0) break;
        std::size_t start = 0;
        for (int line = 1; line < fault->line && start != std::string::npos; ++line) {
            start = text.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) break;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        text.replace(start, end - start, std::string());
        if (!faults.empty() && faults.back().line == fault->line) break;  // blanking did not help
        faults.push_back(std::move(*fault));
    }
    std::sort(faults.begin(), faults.end(),
              [](const ProfileRefusal& a, const ProfileRefusal& b) { return a.line < b.line; });
    return faults;
}

ProfileFileReading readProfileFile(const std::string& file) {
    ProfileFileReading out;
    out.file = file;
    // Read as liftctl reads it: UTF-16 text is named as such; any other bytes that are neither
    // UTF-8 nor GB18030 text (a binary file) are said to be that, whatever NULs they hold; text
    // with a NUL in it is checked line by line like any other.
    Result<IniDocument> ini = IniDocument::read(file);
    if (!ini && ini.error().code == ErrorCode::FileUndecodable &&
        (ini.error().detail == kUtf16Le || ini.error().detail == kUtf16Be)) {
        out.utf16 = true;
        return out;
    }
    if (!ini) {
        out.readError = ini.error();
        return out;
    }
    Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(ini.value());
    if (!checked) {
        out.refusals = isLayoutProblem(checked.error().problem) ? layoutFaults(ini.value().serialize())
                                                                 : std::vector<ProfileRefusal>{};
        if (out.refusals.empty()) out.refusals.push_back(checked.error());
        return out;
    }
    out.profile = std::move(checked.value());
    // A time the unit keeps in steps of 5 s: what the file says and what will be read back.
    for (const std::string& section : ini.value().sections()) {
        if (lower(section) != "settings") continue;
        for (const std::string& key : ini.value().keys(section)) {
            const SettingSpec* spec = findSetting(lower(key));
            if (!spec || !spec->isSeconds()) continue;
            std::string written = ini.value().get(section, key);
            written.erase(0, written.find_first_not_of(" \t"));
            written.erase(written.find_last_not_of(" \t") + 1);
            const auto& stored = out.profile.settings[settingIndex(*spec)];
            if (stored && !written.empty() && *stored != written &&
                written.find_first_not_of('0') != std::string::npos &&
                written.substr(written.find_first_not_of('0')) != *stored)
                out.adjusted.push_back({spec, written, *stored});
        }
    }
    return out;
}

std::string rememberedProfileFolder(const std::string& settingsPath) {
    const Result<IniDocument> read = IniDocument::read(settingsPath);
    return read ? read.value().get(kFolderSection, kFolderKey) : std::string();
}

bool rememberProfileFolder(const std::string& settingsPath, const std::string& folder) {
    return updateProfile(settingsPath, [&](IniDocument& doc) { doc.set(kFolderSection, kFolderKey, folder); });
}

std::string withProfileExtension(const std::string& path) {
    const fs::path name = fs::path(path).filename();
    if (name.empty() || name.has_extension() || name == "." || name == "..") return path;
    return path + ".ini";
}

SaveTargetProblem saveTargetProblem(const std::string& path, const std::string& settingsPath,
                                    const std::string& languageDir) {
    if (sameFile(path, settingsPath)) return SaveTargetProblem::SettingsFile;
    std::error_code error;
    if (!languageDir.empty() && sameFile(fs::path(path).parent_path(), languageDir) &&
        lower(fs::path(path).extension().string()) == ".ini")
        return SaveTargetProblem::LanguageFile;
    if (!fs::exists(path, error) || fs::file_size(path, error) == 0 || error) return SaveTargetProblem::None;
    const Result<IniDocument> read = IniDocument::read(path);
    if (!read) return SaveTargetProblem::None;  // the save itself says why it cannot replace it
    const IniDocument& doc = read.value();
    if (!doc.get("Setting", "Language").empty() || !doc.keys("String").empty()) return SaveTargetProblem::LanguageFile;
    const std::vector<std::string> sections = doc.sections();
    bool profileSection = false;
    for (const std::string& section : sections) {
        const std::string name = lower(section);
        if (name != "settings" && name != "floors" && name != "extensions") return SaveTargetProblem::NotProfile;
        profileSection = true;
    }
    // A file with text but no section at all is not one of ours either.
    if (!profileSection && doc.serialize().find_first_not_of(" \t\r\n") != std::string::npos)
        return SaveTargetProblem::NotProfile;
    return SaveTargetProblem::None;
}

}  // namespace liftdesk
