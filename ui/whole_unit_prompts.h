#pragma once
// How the window's whole-unit operations ask and show things beyond a notice: the Set all question,
// the file dialogs and the differences after a write. Injected, so that tests answer in place of a
// person; the window thread only.

#include <string>
#include <vector>

namespace liftdesk {

struct DifferenceRow {
    std::string what;       // setting or port ("settings/docking", "floors/port3")
    std::string fileValue;
    std::string unitValue;
};

class WholeUnitPrompts {
public:
    virtual ~WholeUnitPrompts() = default;
    virtual bool confirm(const std::string& text) = 0;  // true when confirmed
    // A file name, or "" when the user cancelled. `filter` is the dialog's file-type filter.
    virtual std::string fileToSave(const std::string& title, const std::string& filter) = 0;
    virtual std::string fileToRead(const std::string& title, const std::string& filter) = 0;
    // Columns: setting or port, file value, unit value; returns when closed.
    virtual void showDifferences(const std::string& title, const std::string& intro,
                                 const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows) = 0;
};

}  // namespace liftdesk
