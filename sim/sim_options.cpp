#include "sim/sim_options.h"

#include <cstdlib>

namespace liftdesk {

namespace {

struct NumberOption {
    const char* name;
    int SimOptions::*field;
    int minimum;
    int maximum;
};

// Bounds keep every product of these values (delays, line times) far from overflow.
constexpr NumberOption kNumberOptions[] = {
    {"--baud", &SimOptions::baud, 50, 4000000},
    {"--corrupt-every", &SimOptions::corruptEvery, 1, 1000000},
    {"--split-ms", &SimOptions::splitMs, 1, 60000},
    {"--noise", &SimOptions::noise, 1, 4096},
    {"--delay-ms", &SimOptions::delayMs, 1, 60000},
    {"--idle-timeout", &SimOptions::idleTimeoutS, 1, 86400},
};

bool parseInt(const std::string& text, int& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
    out = std::atoi(text.c_str());
    return true;
}

}  // namespace

std::string simUsage() {
    return "usage: liftdesk-sim --link PATH [--listen HOST:PORT] [--state FILE] [--baud N] [--corrupt-every N]\n"
           "                    [--split-ms N] [--noise N] [--silent] [--delay-ms N] [--idle-timeout S] [--verbose]\n"
           "       liftdesk-sim --listen HOST:PORT [options]   (serves TCP only; PORT 0: any free port)\n";
}

SimOptionsParse parseSimOptions(int argc, const char* const* argv, SimOptions& out, std::string& error) {
    SimOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
            hasValue = true;
        }
        auto takeValue = [&]() {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto flag = [&](bool& field) {
            if (hasValue) {
                error = name + " takes no value";
                return false;
            }
            field = true;
            return true;
        };

        if (name == "--help" || name == "-h") return SimOptionsParse::Help;
        if (name == "--silent") {
            if (!flag(options.silent)) return SimOptionsParse::Error;
            continue;
        }
        if (name == "--verbose") {
            if (!flag(options.verbose)) return SimOptionsParse::Error;
            continue;
        }
        if (name == "--link" || name == "--state") {
            if (!takeValue()) return SimOptionsParse::Error;
            if (value.empty()) {
                error = name + " needs a non-empty path";
                return SimOptionsParse::Error;
            }
            (name == "--link" ? options.linkPath : options.statePath) = value;
            continue;
        }
        if (name == "--listen") {
            // The address itself is checked when the server binds it, with the system's reason.
            if (!takeValue()) return SimOptionsParse::Error;
            if (value.empty()) {
                error = "--listen needs HOST:PORT, e.g. 127.0.0.1:4001";
                return SimOptionsParse::Error;
            }
            options.listenAddress = value;
            continue;
        }
        const NumberOption* number = nullptr;
        for (const auto& candidate : kNumberOptions)
            if (name == candidate.name) number = &candidate;
        if (!number) {
            error = "unknown argument " + name;
            return SimOptionsParse::Error;
        }
        if (!takeValue()) return SimOptionsParse::Error;
        int n = 0;
        if (!parseInt(value, n) || n < number->minimum || n > number->maximum) {
            error = name + " needs a whole number from " + std::to_string(number->minimum) + " to " +
                    std::to_string(number->maximum) + ", not \"" + value + "\"";
            return SimOptionsParse::Error;
        }
        options.*(number->field) = n;
    }
    if (options.linkPath.empty() && options.listenAddress.empty()) {
        error = "--link PATH is required (or --listen HOST:PORT)";
        return SimOptionsParse::Error;
    }
    out = std::move(options);
    return SimOptionsParse::Ok;
}

}  // namespace liftdesk
