#include "sim/unit_model.h"

#include <cstdlib>
#include <vector>

#include "files/ini_file.h"
#include "protocol/floor_codec.h"
#include "protocol/unit_commands.h"

namespace liftdesk {

namespace {

// A time the unit starts with, as the window proposes it.
constexpr int kInitialSeconds = 60;

bool isDigits(const std::string& text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The floor a set request carries, accepted only when it is packed exactly as a request builder
// packs it: 1 to 5 decimal digits, uncovered nibbles 0xF, the matching digit count.
std::optional<std::string> floorOfRequest(const FrameBytes& bytes) {
    const int digits = (bytes[3] & 0x70) >> 4;
    if (digits < 1 || digits > static_cast<int>(kMaxFloorDigits)) return std::nullopt;
    std::string text = floorTextOf(bytes);
    PackedFloor packed{};
    if (!packFloor(text, packed)) return std::nullopt;
    if (packed.flags != bytes[3] || packed.digits[0] != bytes[4] || packed.digits[1] != bytes[5] ||
        packed.digits[2] != bytes[6])
        return std::nullopt;
    return text;
}

// An unset floor answers with digit count 0 and bytes 4 to 6 at 0xFF, which the window shows as an
// empty box.
ResponseFrame floorAnswer(std::uint8_t code, std::uint8_t address, const std::string& floor) {
    PackedFloor packed{kDefaultFlags, {0xFF, 0xFF, 0xFF}};
    if (!floor.empty()) packFloor(floor, packed);
    return ResponseFrame::create(code, address, packed.flags, packed.digits[0], packed.digits[1], packed.digits[2]);
}

// Section and key names of the state file.
constexpr const char* kUnitSection = "Unit";
constexpr const char* kFloorSection = "Floors";
constexpr const char* kExtensionSection = "Extension";

std::optional<int> parseNumber(const std::string& text) {
    if (text.empty() || text.size() > 6 || !isDigits(text)) return std::nullopt;
    return std::atoi(text.c_str());
}

// Comma-separated fields, each trimmed of spaces; an empty line has one empty field.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto first = field.find_first_not_of(' ');
        field = first == std::string::npos ? std::string() : field.substr(first, field.find_last_not_of(' ') + 1 - first);
        fields.push_back(std::move(field));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

std::string keyOf(const char* prefix, int number) { return prefix + std::to_string(number); }

ResponseFrame echo(const RequestFrame& request) {
    const FrameBytes& b = request.bytes;
    return ResponseFrame::create(b[1], b[2], b[3], b[4], b[5], b[6]);
}

}  // namespace

void UnitModel::store(std::string& slot, std::string value) {
    if (slot == value) return;
    slot = std::move(value);
    ++revision_;
}

void UnitModel::store(std::uint8_t& slot, std::uint8_t value) {
    if (slot == value) return;
    slot = value;
    ++revision_;
}

void UnitModel::deleteAll() {
    for (auto& f : floors_) store(f, "");
    for (auto& f : extensionFloors_) store(f, "");
}

std::string* UnitModel::floorSlot(const CommandSpec& command, std::uint8_t address) {
    if (command.isExtension()) return &extensionFloors_[address];
    const int port = portOfPortByte(address);
    return port == 0 ? nullptr : &floors_[static_cast<std::size_t>(port - 1)];
}

std::array<std::uint8_t, kSettingCount> UnitModel::initialSettings() {
    std::array<std::uint8_t, kSettingCount> values{};
    for (const SettingSpec& spec : kSettings)
        values[settingIndex(spec)] =
            spec.isSeconds() ? secondsParam(kInitialSeconds) : static_cast<std::uint8_t>(spec.firstParam);
    return values;
}

std::optional<ResponseFrame> UnitModel::setting(const RequestFrame& request, const SettingSpec& spec) {
    std::uint8_t& value = settings_[settingIndex(spec)];
    const std::uint8_t param = request.param();
    if (param == spec.queryParam)
        return ResponseFrame::create(request.code(), param, kDefaultFlags, 0xFF, 0xFF, value);
    if (!isSettableParam(spec, param)) return std::nullopt;
    store(value, param);
    return echo(request);
}

std::optional<ResponseFrame> UnitModel::handle(const RequestFrame& request) {
    if (request.bytes[0] != kRequestLead || !hasMatchingChecksum(request.bytes)) return std::nullopt;
    // A code that is no command of the unit has no answer.
    const CommandSpec* command = findCommand(request.code());
    if (!command) return std::nullopt;
    const std::uint8_t param = request.param();
    // A port byte that names no port has no answer either.
    std::string* slot = command->action == CommandAction::Setting ? nullptr : floorSlot(*command, param);

    switch (command->action) {
    case CommandAction::Setting:
        return setting(request, *command->setting());
    case CommandAction::SetFloor: {
        auto floor = floorOfRequest(request.bytes);
        if (!slot || !floor) return std::nullopt;
        store(*slot, std::move(*floor));
        return echo(request);
    }
    case CommandAction::QueryFloor:
        if (!slot) return std::nullopt;
        return floorAnswer(request.code(), param, *slot);
    case CommandAction::DeleteFloor:
        // Delete-all travels as the extension delete with address 0, told apart only by its flags.
        if (command->isExtension() && request.flags() == kDeleteAllFlags) {
            if (param != 0) return std::nullopt;
            deleteAll();
            return ResponseFrame::create(request.code(), 0, kDeleteAllFlags);
        }
        if (!slot) return std::nullopt;
        store(*slot, "");
        return ResponseFrame::create(request.code(), param, kDefaultFlags);
    }
    return std::nullopt;  // every action is handled above
}

std::string UnitModel::floor(int port) const {
    if (port < 1 || port > kPortCount) return {};
    return floors_[static_cast<std::size_t>(port - 1)];
}

std::string UnitModel::extensionFloor(int extensionId, int port) const {
    if (extensionId < 1 || extensionId > kExtensionIdCount || port < 1 || port > kPortCount) return {};
    return extensionFloors_[compositeAddress(extensionId, port)];
}

bool UnitModel::loadState(const IniDocument& doc) {
    bool valid = true;
    // A setting is kept as the number its parameter is; a time in seconds, as a technician reads it.
    auto loadSetting = [&](const SettingSpec& spec) {
        if (!doc.has(kUnitSection, spec.stateKey)) return;
        const auto v = parseNumber(doc.get(kUnitSection, spec.stateKey));
        const bool fits = v && (spec.isSeconds() ? *v >= spec.minSeconds && *v <= spec.maxSeconds
                                                 : *v <= 0xFF && isSettableParam(spec, static_cast<std::uint8_t>(*v)));
        if (fits)
            store(settings_[settingIndex(spec)],
                  spec.isSeconds() ? secondsParam(*v) : static_cast<std::uint8_t>(*v));
        else
            valid = false;
    };
    auto loadFloor = [&](const std::string& text, std::string& slot) {
        if (text.empty() || isFloorText(text))
            store(slot, text);
        else
            valid = false;
    };

    for (const SettingSpec& spec : kSettings) loadSetting(spec);

    for (int port = 1; port <= kPortCount; ++port) {
        const std::string key = keyOf("Port", port);
        if (doc.has(kFloorSection, key)) loadFloor(doc.get(kFloorSection, key), floors_[static_cast<std::size_t>(port - 1)]);
    }
    // One line per extension ID: the floors of ports 1 to 16, comma-separated, empty when unset;
    // missing trailing fields are unset.
    for (int id = 1; id <= kExtensionIdCount; ++id) {
        const std::string key = keyOf("ID", id);
        if (!doc.has(kExtensionSection, key)) continue;
        const std::vector<std::string> fields = splitFields(doc.get(kExtensionSection, key));
        if (fields.size() > static_cast<std::size_t>(kPortCount)) valid = false;
        for (int port = 1; port <= kPortCount; ++port) {
            const auto i = static_cast<std::size_t>(port - 1);
            loadFloor(i < fields.size() ? fields[i] : std::string(), extensionFloors_[compositeAddress(id, port)]);
        }
    }
    return valid;
}

void UnitModel::saveState(IniDocument& doc) const {
    for (const SettingSpec& spec : kSettings) {
        const std::uint8_t value = settingParam(spec);
        doc.set(kUnitSection, spec.stateKey, std::to_string(spec.isSeconds() ? secondsOfParam(value) : value));
    }
    for (int port = 1; port <= kPortCount; ++port) doc.set(kFloorSection, keyOf("Port", port), floors_[static_cast<std::size_t>(port - 1)]);
    for (int id = 1; id <= kExtensionIdCount; ++id) {
        std::string line;
        for (int port = 1; port <= kPortCount; ++port) {
            if (port > 1) line += ',';
            line += extensionFloors_[compositeAddress(id, port)];
        }
        doc.set(kExtensionSection, keyOf("ID", id), line);
    }
}

}  // namespace liftdesk
