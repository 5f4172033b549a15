// The table of the unit's command codes: each code once, each setting's code a setting command and
// each setting command a setting, and no code outside the table taken for a command anywhere.
#include <gtest/gtest.h>

#include <set>

#include "protocol/port_byte.h"
#include "protocol/unit_answer.h"
#include "protocol/unit_commands.h"

namespace liftdesk {
namespace {

TEST(UnitCommands, EachCodeOnceAndEachSettingItsOwnCommand) {
    std::set<std::uint8_t> codes;
    for (const CommandSpec& command : kCommands) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(codes.insert(command.code).second) << "code given twice";
        EXPECT_EQ(findCommand(command.code), &command);
        const bool setting = command.action == CommandAction::Setting;
        EXPECT_EQ(setting, command.address == CommandAddress::SettingParam);
        EXPECT_EQ(setting, command.setting() != nullptr);
    }
    for (const SettingSpec& spec : kSettings) {
        const CommandSpec* command = findCommand(spec.code);
        ASSERT_NE(command, nullptr) << spec.name;
        EXPECT_EQ(command->setting(), &spec);
    }
    // A port and an extension each have one command per floor action.
    for (const CommandAddress address : {CommandAddress::PortByte, CommandAddress::CompositeAddress})
        for (const CommandAction action : {CommandAction::SetFloor, CommandAction::QueryFloor, CommandAction::DeleteFloor}) {
            int found = 0;
            for (const CommandSpec& command : kCommands) found += command.address == address && command.action == action;
            EXPECT_EQ(found, 1) << static_cast<int>(address) << " " << static_cast<int>(action);
        }
}

// Every byte value as a code: an answer decodes exactly when the table lists the code, and only a
// port command packs ports 10 to 16.
TEST(UnitCommands, OnlyTheTablesCodesAreCommands) {
    for (int value = 0; value <= 0xFF; ++value) {
        const auto code = static_cast<std::uint8_t>(value);
        const CommandSpec* command = findCommand(code);
        const std::optional<UnitAnswer> answer =
            decodeAnswer(ResponseFrame::create(code, 0x01, kDefaultFlags).bytes, PortReading::ByCommand);
        EXPECT_EQ(answer.has_value(), command != nullptr) << value;
        if (answer) {
            EXPECT_EQ(answer->extension, command->isExtension()) << value;
        }
        const bool portCommand = command && command->address == CommandAddress::PortByte;
        EXPECT_EQ(adjustRequestParam(code, 12), portCommand ? 0x12 : 12) << value;
    }
}

}  // namespace
}  // namespace liftdesk
