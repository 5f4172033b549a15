// The named controls keep the numbers the language files key on, and each has its own number
// and name in the main window.
#include "window/control_id.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace liftdesk {
namespace {

std::vector<ControlId> mainWindowControls() {
    std::vector<ControlId> ids;
#define LIFTDESK_COLLECT(name, number) ids.push_back(ControlId::name);
    LIFTDESK_MAIN_WINDOW_CONTROLS(LIFTDESK_COLLECT)
#undef LIFTDESK_COLLECT
    return ids;
}

TEST(ControlId, EveryMainWindowControlHasItsOwnNumberAndName) {
    std::set<int> numbers;
    std::set<std::string> names;
    for (ControlId id : mainWindowControls()) {
        SCOPED_TRACE(keyNumber(id));
        EXPECT_TRUE(numbers.insert(keyNumber(id)).second);
        const std::string name = mainWindowControlName(id);
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[0]))) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_EQ(numbers.size(), 160u);  // the sixteen port rows' 96 controls and 64 others
}

TEST(ControlId, NumbersAreTheLanguageFilesKeys) {
    const std::pair<ControlId, int> anchors[] = {
        {ControlId::PortBox, 1003},        {ControlId::OpenButton, 1005},     {ControlId::CloseButton, 1006},
        {ControlId::StatusLine, 1018},     {ControlId::QueryAllButton, 1025}, {ControlId::SetAllButton, 1121},
        {ControlId::Port16FloorBox, 1117}, {ControlId::Unnumbered, -1}};
    for (const auto& [id, number] : anchors) {
        EXPECT_EQ(keyNumber(id), number);
        EXPECT_EQ(controlOfKeyNumber(number), id);
    }
    // The small dialogs number their own controls; the notice's text shares 1159 with the port
    // function group, each in its own dialog.
    const std::pair<int, int> dialogs[] = {{keyNumber(NoticeControl::OkButton), 1},
                                           {keyNumber(NoticeControl::Text), 1159},
                                           {keyNumber(QuestionControl::OkButton), 1},
                                           {keyNumber(QuestionControl::CancelButton), 2},
                                           {keyNumber(QuestionControl::Text), 1166},
                                           {keyNumber(AboutControl::LicenceText), 3}};
    for (const auto& [number, expected] : dialogs) EXPECT_EQ(number, expected);
    EXPECT_EQ(keyNumber(NoticeControl::Text), keyNumber(ControlId::PortFunctionGroup));
}

TEST(ControlId, NamesTheControlInMessages) {
    std::ostringstream out;
    out << ControlId::OpenButton << ", " << ControlId::Unnumbered << ", " << controlOfKeyNumber(keyNumber(NoticeControl::OkButton));
    EXPECT_EQ(out.str(), "openButton (1005), secondsUnit (-1), control (1)");
    EXPECT_STREQ(mainWindowControlName(ControlId::None), "");
}

}  // namespace
}  // namespace liftdesk
