/*
 * Builds unit operations as values, puts them into words and matches answers to requests. In these
 * values a port or extension ID of 0 and an empty floor mean that the field is absent.
 * operationLabel then leaves the word out, and answersRequest skips the comparison when the answer
 * lacks the field.
 */
#include "protocol/unit_operation.h"

namespace liftdesk {

namespace {
UnitOperation make(UnitOperation::Kind kind, int id, int port) {
    UnitOperation op;
    op.kind = kind;
    op.extensionId = id;
    op.port = port;
    return op;
}
}  // namespace

UnitOperation UnitOperation::getFloor(int port) { return make(Kind::GetFloor, 0, port); }

UnitOperation UnitOperation::setFloor(int port, std::string floor) {
    UnitOperation op = make(Kind::SetFloor, 0, port);
    op.floor = std::move(floor);
    return op;
}

UnitOperation UnitOperation::deleteFloor(int port) { return make(Kind::DeleteFloor, 0, port); }

UnitOperation UnitOperation::getExt(int id, int port) { return make(Kind::GetExt, id, port); }

UnitOperation UnitOperation::setExt(int id, int port, std::string floor) {
    UnitOperation op = make(Kind::SetExt, id, port);
    op.floor = std::move(floor);
    return op;
}

UnitOperation UnitOperation::deleteExt(int id, int port) { return make(Kind::DeleteExt, id, port); }

UnitOperation UnitOperation::getSetting(const SettingSpec& spec) {
    UnitOperation op = make(Kind::GetSetting, 0, 0);
    // Only the address is kept, so the spec has to outlive the operation.
    op.setting = &spec;
    return op;
}

UnitOperation UnitOperation::setSetting(const SettingSpec& spec, std::uint8_t param) {
    UnitOperation op = make(Kind::SetSetting, 0, 0);
    op.setting = &spec;
    op.param = param;
    // Tells a parameter of 0 from no parameter at all; the label and the match test this flag
    // before they use param.
    op.hasParam = true;
    return op;
}

UnitOperation UnitOperation::deleteAll() { return make(Kind::DeleteAll, 0, 0); }

std::string operationLabel(const UnitOperation& op) {
    using Kind = UnitOperation::Kind;
    std::string verb;
    switch (op.kind) {
    case Kind::GetFloor:
    case Kind::GetExt:
    case Kind::GetSetting:
        verb = "get";
        break;
    case Kind::SetFloor:
    case Kind::SetExt:
    case Kind::SetSetting:
        verb = "set";
        break;
    case Kind::DeleteFloor:
    case Kind::DeleteExt:
        verb = "delete";
        break;
    case Kind::DeleteAll:
        // Returned at once, because the steps below would add a setting, a floor or an extension
        // to the verb.
        return "delete-all";
    }

    std::string out = verb;
    if (op.setting) {
        out += ' ';
        out += op.setting->name;
        if (op.hasParam) {
            const std::optional<std::string> value = settingValueText(*op.setting, op.param);
            out += ' ';
            // When the setting has no text for the value, a parameter of 200 shows as "(parameter
            // 200)".
            out += value ? *value : "(parameter " + std::to_string(op.param) + ")";
        }
        return out;
    }
    out += op.isExtKind() ? " ext" : " floor";
    // setExt(3, 12, "05") is labelled "set ext 3 12 05", and getFloor(12) becomes "get floor 12".
    if (op.extensionId) out += ' ' + std::to_string(op.extensionId);
    if (op.port) out += ' ' + std::to_string(op.port);
    if (!op.floor.empty()) out += ' ' + op.floor;
    return out;
}

// The arguments are not interchangeable: a field missing from the answer is accepted, but a port,
// ID or floor present in the answer must equal the request's, even where the request has none. An
// answer naming port 4 fails a request for port 5, while one with port 0 passes that test.
bool answersRequest(const UnitOperation& request, const UnitOperation& answer) {
    if (request.kind != answer.kind) return false;
    // Compares addresses, so both operations must refer to the same SettingSpec object; an equal
    // copy would not match.
    if (request.setting != answer.setting) return false;
    // A late answer to an earlier query of another port must not pass for this one.
    if (answer.port && answer.port != request.port) return false;
    if (answer.extensionId && answer.extensionId != request.extensionId) return false;
    // An acknowledgement that echoes another value acknowledges another request (a stale one).
    if (answer.hasParam && request.hasParam && answer.param != request.param) return false;
    // A get request carries no floor, so an answer operation meant to match it must leave its own
    // floor empty.
    if (!answer.floor.empty() && answer.floor != request.floor) return false;
    return true;
}

}  // namespace liftdesk
