#include "transport/line_description.h"
#include "transport/port_name.h"

#include "cli/line_error_text.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

struct NameCase {
    const char* name;
    bool ok;
    // An IPv6 host is expected without its brackets but with its zone: [fe80::1%eth0] gives
    // fe80::1%eth0.
    const char* host;   // when ok
    int port;           // when ok
    const char* saying; // when refused: part of the reason
};

// Near misses get different reasons: without a colon the port is missing, with a colon and nothing
// after it the port number is. 99999999999 does not fit 32 bits and still has to be reported as
// out of range, not as some wrapped value. Leading zeros are accepted, so 00080 is 80.
const NameCase kNames[] = {
    {"tcp://127.0.0.1:4001", true, "127.0.0.1", 4001, ""},
    {"tcp://[::1]:4001", true, "::1", 4001, ""},
    {"tcp://[fe80::1%eth0]:23", true, "fe80::1%eth0", 23, ""},
    {"TCP://converter-3.site.example:65535", true, "converter-3.site.example", 65535, ""},
    {"tcp://moxa_1:1", true, "moxa_1", 1, ""},
    {"tcp://10.0.0.7:00080", true, "10.0.0.7", 80, ""},
    {"tcp://127.0.0.1", false, "", 0, "the port is missing"},
    {"tcp://127.0.0.1:", false, "", 0, "port number is missing"},
    {"tcp://:4001", false, "", 0, "host is missing"},
    {"tcp://", false, "", 0, "the port is missing"},
    {"tcp://host:0", false, "", 0, "outside 1 to 65535"},
    {"tcp://host:65536", false, "", 0, "outside 1 to 65535"},
    {"tcp://host:99999999999", false, "", 0, "outside 1 to 65535"},
    {"tcp://host:-1", false, "", 0, "not a number"},
    {"tcp://host:4001/", false, "", 0, "not a number"},
    {"tcp://host:4001 ", false, "", 0, "not a number"},
    {"tcp://::1:4001", false, "", 0, "IPv6 address goes in brackets"},
    {"tcp://[::1:4001", false, "", 0, "no closing bracket"},
    {"tcp://[::1]4001", false, "", 0, "the port is missing"},
    {"tcp://[]:4001", false, "", 0, "no address"},
    {"tcp://[host name]:4001", false, "", 0, "other than an IPv6 address"},
    {"tcp://a b:4001", false, "", 0, "no host name has"},
    {"tcp://user@host:4001", false, "", 0, "no host name has"},
    {"/dev/ttyUSB0", false, "", 0, "does not start with tcp://"},
};

class TcpPortNames : public testing::TestWithParam<NameCase> {};

// The reason is liftctl's sentence for the name (cli/line_error_text), from what the reading found.
TEST_P(TcpPortNames, AreReadOrRefusedWithAReason) {
    const NameCase& c = GetParam();
    TcpAddress address;
    const std::string reason = tcpNameText(c.name);
    // Stops here on a wrong verdict, because the checks in either branch below make sense only for
    // the expected one.
    ASSERT_EQ(parseTcpPortName(c.name, address), c.ok) << c.name << ": " << reason;
    EXPECT_EQ(readTcpPortName(c.name).problem == TcpNameProblem::None, c.ok) << c.name;
    if (c.ok) {
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_TRUE(reason.empty());
    } else {
        EXPECT_NE(reason.find(c.saying), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.name), std::string::npos) << reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TcpPortNames, testing::ValuesIn(kNames));

TEST(TcpPortName, AnyTcpPrefixIsANetworkNameAndNothingElseIs) {
    EXPECT_TRUE(isTcpPortName("tcp://x"));
    EXPECT_TRUE(isTcpPortName("Tcp://"));
    EXPECT_FALSE(isTcpPortName("tcp:/x:1"));
    EXPECT_FALSE(isTcpPortName("/dev/ttyS0"));
    EXPECT_FALSE(isTcpPortName("ttyUSB0"));
    EXPECT_FALSE(isTcpPortName("socket://x:1"));
}

// A line's kind is asked of the transport layer: the name decides it there and nowhere else.
TEST(LineDescription, APortNameSaysItsKindWhetherItsSpeedIsSetAndHowItIsShown) {
    struct Case {
        const char* name;
        LineKind kind;
        bool network;
        bool speedSettable;
        const char* shown;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", LineKind::SerialPort, false, true, "/dev/ttyUSB0"},
        {"COM3", LineKind::SerialPort, false, true, "COM3"},
        {"tcp://192.168.1.20:4001", LineKind::RawTcp, true, false, "192.168.1.20:4001"},
        {"TCP://[::1]:4001", LineKind::RawTcp, true, false, "[::1]:4001"},
        {"tcp://bad name:1", LineKind::RawTcp, true, false, "tcp://bad name:1"},  // shown as written
    };
    for (const Case& c : cases) {
        const LineDescription d = describePort(c.name);
        EXPECT_EQ(d.kind, c.kind) << c.name;
        EXPECT_EQ(d.network, c.network) << c.name;
        EXPECT_EQ(d.speedSettable, c.speedSettable) << c.name;
        EXPECT_EQ(d.shownName, c.shown) << c.name;
    }
}

// The port box and liftctl's --port read a name alike.
TEST(PortNames, ComNamesStandForTheOnBoardPortsAndOtherTextStaysAsItIs) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so the table below is not run on Windows.
    EXPECT_EQ(portDevicePath("COM3"), "COM3") << "Windows opens COM ports by name";
    GTEST_SKIP() << "COM names stand for ttyS devices on Linux only";
#endif
    // COM names count from 1 and ttyS devices from 0, so Com10 is /dev/ttyS9. The number runs from
    // 1 to 999 without leading zeros; com0, com01 and com1000 come back unchanged, as does a name
    // with anything before or after it.
    const std::pair<const char*, const char*> rows[] = {
        {"com1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"Com10", "/dev/ttyS9"},  {"com0", "com0"},
        {"com", "com"},         {"com1x", "com1x"},    {"/dev/com1", "/dev/com1"}, {"ttyUSB0", "ttyUSB0"},
        {"", ""},               {" com1", " com1"},    {"com999", "/dev/ttyS998"}, {"com1000", "com1000"},
        {"com01", "com01"},     {"com-1", "com-1"},
    };
    for (const auto& [text, path] : rows) EXPECT_EQ(portDevicePath(text), path) << text;
}

// The brackets keep the colons of an IPv6 host apart from the one before the port.
TEST(TcpPortName, EndpointTextBracketsIpv6) {
    EXPECT_EQ(tcpEndpointText({"::1", 4001}), "[::1]:4001");
    EXPECT_EQ(tcpEndpointText({"127.0.0.1", 23}), "127.0.0.1:23");
    EXPECT_EQ(tcpEndpointText({"moxa", 4001}), "moxa:4001");
}

}  // namespace
}  // namespace liftdesk
