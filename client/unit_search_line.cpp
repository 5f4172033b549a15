#include "client/unit_search_line.h"

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "client/line_transport.h"
#include "transport/port_name.h"
#ifndef _WIN32
#include "transport/device_diagnosis.h"
#endif

namespace liftdesk {

#ifndef _WIN32
bool isSessionTerminalUnder(const std::string& procDir, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    DIR* dir = ::opendir(procDir.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string pid = entry->d_name;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(procDir + "/" + pid + "/stat");
        std::string text;
        if (!std::getline(file, text)) continue;
        // pid (comm) state ppid pgrp session tty_nr ...: comm may hold blanks and parentheses.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 1));
        std::string state;
        long ppid = 0, pgrp = 0, session = 0;
        unsigned long ttyNr = 0;
        if (!(fields >> state >> ppid >> pgrp >> session >> ttyNr) || ttyNr == 0) continue;
        const unsigned int ttyMajor = static_cast<unsigned int>((ttyNr >> 8) & 0xFFF);
        const unsigned int ttyMinor = static_cast<unsigned int>((ttyNr & 0xFF) | ((ttyNr >> 12) & 0xFFF00));
        if (ttyMajor == major(st.st_rdev) && ttyMinor == minor(st.st_rdev)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool isSessionTerminal(const std::string& path) { return isSessionTerminalUnder("/proc", path); }
#endif

SearchLineOpener searchLineOpener() {
    struct Checked {
        std::mutex mutex;
        std::map<std::string, bool> terminals;  // port name: whether it is a terminal in use
    };
    auto checked = std::make_shared<Checked>();
    return [checked](const std::string& port, long speed) -> Result<SearchLine> {
        const bool network = isTcpPortName(port);
#ifndef _WIN32
        if (!network) {
            const std::string path = devicePath(port);
            std::optional<bool> terminal;
            {
                std::lock_guard<std::mutex> lock(checked->mutex);
                const auto known = checked->terminals.find(port);
                if (known != checked->terminals.end()) terminal = known->second;
            }
            if (!terminal) {
                terminal = isSessionTerminal(path);
                std::lock_guard<std::mutex> lock(checked->mutex);
                checked->terminals[port] = *terminal;
            }
            if (*terminal) return Error{ErrorCode::NotSerial, 0, path, {}, {}, "terminal"};
        }
#endif
        Result<std::unique_ptr<Line>> line = openLine(port, speed);
        if (!line) return line.error();
        return SearchLine{std::make_unique<LineTransport>(std::move(line.value())), !network};
    };
}

}  // namespace liftdesk
