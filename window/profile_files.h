#pragma once
// The window's unit profile files, without Qt: reading one whole (on any thread, so the window
// never waits for a large file), the faults of a file that does not check out, values the unit
// keeps otherwise than the file says, where the file dialogs start and which files Save unit to
// file refuses to replace.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/profile_refusal.h"
#include "client/unit_profile.h"

namespace liftdesk {

// A value the unit stores otherwise than the file writes it (unlock1 = 17 is kept as 15 s).
struct AdjustedValue {
    const SettingSpec* setting = nullptr;
    std::string written;  // as the file has it
    std::string stored;   // as the unit will read it back
};

struct ProfileFileReading {
    std::string file;
    std::optional<Error> readError;       // the file could not be read at all
    bool utf16 = false;                   // the file is UTF-16 text, as liftctl reads it (IniDocument::read)
    std::vector<ProfileRefusal> refusals;  // why it does not check out: each bad line (at most
                                           // kMaxListedFaults), or the one fault of its values
    UnitProfile profile;                  // what it writes, when it checks out
    std::vector<AdjustedValue> adjusted;  // values of the profile the unit keeps otherwise

    bool ok() const { return !readError && !utf16 && refusals.empty(); }
};

constexpr std::size_t kMaxListedFaults = 20;

// Reads and checks the profile file `file`. Any thread; touches nothing but the file.
ProfileFileReading readProfileFile(const std::string& file);

// Each fault of the file's line layout in line order, at most `limit` (empty when the layout is sound).
std::vector<ProfileRefusal> layoutFaults(std::string text, std::size_t limit = kMaxListedFaults);

// What a write deletes is planned by client/apply_plan, the rule liftctl's apply uses too.

// --- Where the file dialogs start and what Save refuses -------------------------------------------

// The folder the last profile was saved to or read from, as recorded in the settings file ("" if none).
std::string rememberedProfileFolder(const std::string& settingsPath);
// Records `folder` in the settings file; false when it could not be saved.
bool rememberProfileFolder(const std::string& settingsPath, const std::string& folder);
// `path` with ".ini" added when its file name has no extension.
std::string withProfileExtension(const std::string& path);

enum class SaveTargetProblem {
    None,
    SettingsFile,  // the program's own settings file
    LanguageFile,  // a language file (in the language folder, or a file that declares a language)
    NotProfile,    // an existing file with contents that are not a unit profile
};
SaveTargetProblem saveTargetProblem(const std::string& path, const std::string& settingsPath,
                                    const std::string& languageDir);

}  // namespace liftdesk
