#pragma once
// How the window's whole-unit operations ask and show things beyond a notice: the Set all question,
// the file dialogs and the differences after a write. Injected, so that tests answer in place of a
// person; the window thread only.

#include <string>
#include <vector>

namespace liftdesk {

struct DifferenceRow {
    std::string what;       // setting or port in words ("Port 15 floor")
    std::string fileValue;
    std::string unitValue;
};

class WholeUnitPrompts {
public:
    virtual ~WholeUnitPrompts() = default;
    virtual bool confirm(const std::string& text) = 0;  // true when confirmed
    // Before the window closes with a link open or values typed and not yet set; Cancel is the
    // default answer. True when the window may close.
    virtual bool confirmClose(const std::string& text) { return confirm(text); }
    // The question before a file is written into the unit: `text` says what it writes and deletes,
    // `details` (may be empty) lists what it deletes, shown on request. Cancel is the default
    // answer; true when confirmed.
    virtual bool confirmWrite(const std::string& text, const std::string& details) = 0;
    // A file name, or "" when the user cancelled. `filter` is the dialog's file-type filter. The
    // dialogs start in the folder of the last profile (else the user's documents' Liftdesk folder).
    virtual std::string fileToSave(const std::string& title, const std::string& filter) = 0;
    virtual std::string fileToRead(const std::string& title, const std::string& filter) = 0;
    // Columns: setting or port, file value, unit value; returns when closed.
    virtual void showDifferences(const std::string& title, const std::string& intro,
                                 const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows) = 0;
};

}  // namespace liftdesk
