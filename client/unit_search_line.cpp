/*
 * Opens ports for a unit search and refuses those that are the console or a terminal in use. The
 * opener looks a local port up with stat, compares its device number with the console and the
 * sessions' terminals, and opens the line after that. The set of terminals and the holder census
 * are shared by the calls of one opener. searchPortIdentity gives ports a text that is equal for
 * two names of one device.
 */
#include "client/unit_search_line.h"

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "client/line_transport.h"
#include "transport/line_description.h"
#include "transport/port_name.h"
#ifndef _WIN32
#include "transport/device_diagnosis.h"
#include "transport/serial_port.h"
#endif

namespace liftdesk {

#ifndef _WIN32
std::set<dev_t> sessionTerminalsUnder(const std::string& procDir) {
    std::set<dev_t> terminals;
    DIR* dir = ::opendir(procDir.c_str());
    if (!dir) return terminals;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string pid = entry->d_name;
        // Process folders have names of digits alone; this drops "self", "sys" and the dot
        // entries.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(procDir + "/" + pid + "/stat");
        std::string text;
        // A process may end between the listing and this read; it is then passed over.
        if (!std::getline(file, text)) continue;
        // pid (comm) state ppid pgrp session tty_nr ...: comm may hold blanks and parentheses.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 1));
        std::string state;
        long ppid = 0, pgrp = 0, session = 0;
        unsigned long ttyNr = 0;
        // A tty_nr of 0 means the process has no controlling terminal.
        if (!(fields >> state >> ppid >> pgrp >> session >> ttyNr) || ttyNr == 0) continue;
        // Linux packs the minor's low 8 bits at bit 0, the major at bits 8 to 19 and the minor's
        // upper bits from bit 20. 0x8800 gives major 136, minor 0. 0x108800 gives minor 256:
        // shifted right by 12 it is 0x108, and the mask leaves 0x100.
        const unsigned int ttyMajor = static_cast<unsigned int>((ttyNr >> 8) & 0xFFF);
        const unsigned int ttyMinor = static_cast<unsigned int>((ttyNr & 0xFF) | ((ttyNr >> 12) & 0xFFF00));
        terminals.insert(makedev(ttyMajor, ttyMinor));
    }
    ::closedir(dir);
    return terminals;
}

bool isSessionTerminalUnder(const std::string& procDir, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    return sessionTerminalsUnder(procDir).count(st.st_rdev) != 0;
}

bool isSessionTerminal(const std::string& path) { return isSessionTerminalUnder("/proc", path); }
#endif

SearchPortIdentity searchPortIdentity() {
    return [](const std::string& port) -> std::string {
        if (describePort(port).network) return port;
#ifndef _WIN32
        const std::string path = devicePath(port);
        struct stat st {};
        // Names that lead to one device get one text: on Linux, /dev/ttyS0 and a link to it both
        // give "device 4:64".
        if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
            return "device " + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
        return path;
#else
        return port;
#endif
    };
}

SearchLineOpener searchLineOpener() {
    // One search's shared looks, each taken once at its first use: the terminals sessions use
    // (every process's stat) and who has which device open (every process's descriptors).
    struct Shared {
        std::once_flag terminalsTaken;
#ifndef _WIN32
        std::set<dev_t> terminals;
        std::shared_ptr<HolderCensus> census = std::make_shared<HolderCensus>();
#endif
    };
    // Held by the returned function through a shared_ptr, so copies of it use the same looks and
    // these outlive this call.
    auto shared = std::make_shared<Shared>();
    return [shared](const std::string& port, long speed) -> Result<SearchLine> {
        const bool network = describePort(port).network;
        std::unique_ptr<Line> line = makeLine(port);
#ifndef _WIN32
        if (!network) {
            const std::string path = devicePath(port);
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
                // The system's console under any name, and a terminal a session uses: left untouched.
                if (isSystemConsole(st.st_rdev)) return Error{ErrorCode::NotSerial, 0, path, {}, {}, kSkippedConsole};
                // call_once lets calls from several threads share one scan of /proc: the first
                // fills the set, the others wait until it is filled.
                std::call_once(shared->terminalsTaken, [&] { shared->terminals = sessionTerminalsUnder("/proc"); });
                if (isVirtualTerminal(st.st_rdev) || shared->terminals.count(st.st_rdev) != 0)
                    return Error{ErrorCode::NotSerial, 0, path, {}, {}, kSkippedTerminal};
            }
            if (auto* serial = dynamic_cast<SerialPort*>(line.get())) serial->setHolderSearch({"/proc", {"/run/lock", "/var/lock"}, shared->census});
        }
#endif
        Result<Done> opened = line->open(port, speed);
        if (!opened) return opened.error();
        // The raw pointer is taken before the line moves into the transport, which then owns it;
        // changeSpeed may be called only while that transport lives.
        Line* open = line.get();
        SearchLine search{std::make_unique<LineTransport>(std::move(line)), !network};
        if (!network) search.changeSpeed = [open](long next) { return open->setSpeed(next); };
        return search;
    };
}

}  // namespace liftdesk
