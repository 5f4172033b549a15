#pragma once
// Pseudo-terminals standing in for a serial port. PtyPair: the code under test opens the terminal
// side by its path, the test plays the unit on the controlling side. PtyClient: the test opens a
// terminal side by path (e.g. the simulated unit's link) as a program opens a serial port.

#include <string>

#include "tests/support/byte_line.h"

namespace liftdesk::test {

class PtyPair : public ByteLine {
public:
    PtyPair();  // only the code under test will hold the terminal side open, as with a device
    const std::string& path() const { return path_; }
    int controller() const { return fd(); }
    // The unit goes away: the terminal side sees a hang-up.
    void hangUp() { close(); }

private:
    std::string path_;
};

class PtyClient : public ByteLine {
public:
    explicit PtyClient(const std::string& path);  // raw mode, as a serial port

    using ByteLine::send;
    bool send(const std::string& hex) { return send(bytesOf(hexFrame(hex))); }
    bool send(const RequestFrame& request) { return send(bytesOf(request.bytes)); }
    Bytes read(std::size_t count) { return receive(count); }
    // The next answer in hex, "" when none came within the patience limit.
    std::string readFrameHex();
    std::string exchange(const std::string& requestHex) {
        send(requestHex);
        return readFrameHex();
    }
};

}  // namespace liftdesk::test
