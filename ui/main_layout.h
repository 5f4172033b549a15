#pragma once
// The controls of the main window (dialog 102) as data: id, kind, place in dialog units and
// built-in (Chinese) text, in window order; and the initial entries of its lists.

#include <QStringList>

#include <vector>

#include "window/control_id.h"

namespace liftdesk {

enum class ControlKind { Group, Label, CentredLabel, Box, MultiLineBox, List, EditableList, Button };

struct ControlSpec {
    ControlId id;
    ControlKind kind;
    int x, y, width, height;  // dialog units
    const char* text;         // UTF-8
};

constexpr int kMainDialogWidth = 549;   // dialog units
constexpr int kMainDialogHeight = 366;

// Window order, which is also the order of keyboard focus and of re-labelling.
const std::vector<ControlSpec>& mainWindowControls();

// Built-in entries of a list, as created (sorted where the list sorts); empty for other ids.
QStringList initialListEntries(ControlId list);

// Groups of controls that need more than their kind.
bool isSortedList(ControlId id);      // the port list on Windows (its com names)
// What the port box shows at start-up, until the first system port replaces it: "com1" on
// Windows, nothing elsewhere.
QString startUpPortText();
bool isDigitsOnlyBox(ControlId id);   // floor and ID boxes
bool isMonitorControl(ControlId id);  // the hidden raw-data monitor
bool isInertButton(ControlId id);     // Query all, Set all: shown disabled, no action
bool isNoteLabel(ControlId id);       // the six notes of group 7

}  // namespace liftdesk
