#pragma once
// Debian's ser2net as the network converter in front of a serial device (the simulated unit's
// pseudo-terminal), on 127.0.0.1 at a free port: in Telnet mode with Com Port Control
// (`telnet(rfc2217)`, named rfc2217://) or in raw TCP mode (named tcp://). One per fixture; the
// tests that need it skip when it is not installed. Loopback only.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {

class Ser2netConverter {
public:
    enum class Mode { Rfc2217, RawTcp };

    // The program, found on $PATH or where Debian installs it; "" when it is not installed.
    static std::string program() {
        const std::string found = findProgram("ser2net");
        if (!found.empty()) return found;
        return ::access("/usr/sbin/ser2net", X_OK) == 0 ? "/usr/sbin/ser2net" : "";
    }

    // Starts serving `device` and waits until ser2net accepts connections; name() is "" when it
    // did not come up (problem() says why).
    // Its configuration and log go to the folder `dir`, named after `tag`.
    Ser2netConverter(const std::string& dir, const std::string& device, Mode mode, const std::string& tag = "ser2net")
        : config_(dir + "/" + tag + ".yaml"), log_(dir + "/" + tag + ".log") {
        const std::string ser2net = program();
        if (ser2net.empty()) {
            problem_ = "ser2net is not installed (Debian package ser2net)";
            return;
        }
        // A port found free may be taken before ser2net binds it: then another one is tried.
        for (int attempt = 0; attempt < 5 && name_.empty(); ++attempt) {
            port_ = freePort();
            if (port_ == 0) break;
            writeConfig(device, mode);
            process_ = std::make_unique<ChildProcess>();
            if (!process_->start({ser2net, "-n", "-u", "-c", config_, "-P", config_ + ".pid"}, log_, log_ + ".err")) break;
            bool ended = false;
            eventually([&] {
                ended = process_->endsWithin(std::chrono::milliseconds(0));
                return ended || listening(port_);
            });
            if (!ended && listening(port_)) {
                name_ = std::string(mode == Mode::Rfc2217 ? "rfc2217" : "tcp") + "://127.0.0.1:" + std::to_string(port_);
            } else {
                stop();
            }
        }
        if (name_.empty()) problem_ = "ser2net did not start serving: " + readFile(log_) + readFile(log_ + ".err");
    }
    Ser2netConverter(const ScratchDir& dir, const std::string& device, Mode mode, const std::string& tag = "ser2net")
        : Ser2netConverter(dir.path(), device, mode, tag) {}
    ~Ser2netConverter() { stop(); }
    Ser2netConverter(const Ser2netConverter&) = delete;
    Ser2netConverter& operator=(const Ser2netConverter&) = delete;

    const std::string& name() const { return name_; }  // "" when not serving
    int port() const { return port_; }
    const std::string& problem() const { return problem_; }
    std::string log() const { return readFile(log_) + readFile(log_ + ".err"); }

    // Ends it at once (as a converter switched off): every connection closes.
    void stop(int signal = SIGKILL) {
        if (!process_) return;
        process_->signal(signal);
        process_->wait();
    }

    // Whether ser2net has `device` open (it opens it for a client and closes it after).
    bool holds(const std::string& device) const {
        if (!process_ || process_->pid() < 0) return false;
        char target[4096];
        const ssize_t n = ::readlink(device.c_str(), target, sizeof target - 1);
        const std::string path = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : device;
        const std::string fds = "/proc/" + std::to_string(process_->pid()) + "/fd";
        for (int fd = 0; fd < 256; ++fd) {
            const std::string link = fds + "/" + std::to_string(fd);
            const ssize_t m = ::readlink(link.c_str(), target, sizeof target - 1);
            if (m > 0 && std::string(target, static_cast<std::size_t>(m)) == path) return true;
        }
        return false;
    }

    // Whether something listens on 127.0.0.1:`port` (the kernel's table of TCP sockets).
    static bool listening(int port) {
        std::ifstream table("/proc/net/tcp");
        char wanted[32];
        std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
        std::string line;
        while (std::getline(table, line)) {
            // "  sl  local_address rem_address   st ...": state 0A is LISTEN.
            const std::size_t at = line.find(wanted);
            if (at != std::string::npos && line.size() > at + 29 && line.compare(at + 28, 2, "0A") == 0) return true;
        }
        return false;
    }

private:
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0) ::close(fd);
        return port;
    }

    void writeConfig(const std::string& device, Mode mode) const {
        const std::string accepter = std::string(mode == Mode::Rfc2217 ? "telnet(rfc2217)," : "") +
                                     "tcp,127.0.0.1," + std::to_string(port_);
        writeFile(config_, "%YAML 1.1\n---\n"
                           "connection: &unit\n"
                           "  accepter: " + accepter + "\n"
                           "  connector: serialdev," + device + ",9600n81,local\n"
                           "  options:\n"
                           "    kickolduser: true\n"
                           // Each byte forwarded as it comes, not held back to gather more.
                           "    chardelay: false\n");
    }

    std::string config_, log_, name_, problem_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace liftdesk::test
