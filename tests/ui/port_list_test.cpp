// The port list: built-in entries, then the system's ports, rescanned whenever it drops down.
#include <QAbstractItemView>

#include <gtest/gtest.h>

#include "ui/port_combo_box.h"
#include "ui/port_entry_text.h"

namespace liftdesk::test {
namespace {

// Checks how a serial port is worded in the list, which path a picked entry stands for, and how
// the combo box rebuilds its list from a scanner. The helpers build on one another: port sets the
// name and flags, described adds an adapter's texts to ttyUSB0, and windowsPort replaces that name
// and adds a path and hardware id. No real port is needed, because the combo box scans a vector
// that its test edits between drop-downs.
SerialPortEntry port(const char* name, bool usb, bool ghost = false) {
    SerialPortEntry p;
    p.name = name;
    p.usb = usb;
    p.legacyWithoutHardware = ghost;
    return p;
}

// The name is fixed to ttyUSB0, so rows built with this differ in their texts alone. An empty
// product makes the wording fall back to the description.
SerialPortEntry described(const char* product, const char* description, const char* manufacturer = "",
                          const char* serialNumber = "") {
    SerialPortEntry p = port("ttyUSB0", true);
    p.product = product;
    p.description = description;
    p.manufacturer = manufacturer;
    p.serialNumber = serialNumber;
    return p;
}

// As the Windows scan gives a USB adapter Device Manager knows.
SerialPortEntry windowsPort() {
    SerialPortEntry p = described("USB-SERIAL CH340 (COM3)", "USB-SERIAL CH340 (COM3)", "wch.cn");
    p.name = "COM3";
    p.path = "COM3";
    p.hardwareId = "USB\\VID_1A86&PID_7523&REV_0254";
    return p;
}

struct WordingRow {
    SerialPortEntry port;
    const char* entry;
    const char* toolTip;
};

// The tooltip has one line per text and drops blank and repeated ones: windowsPort has the same
// product and description, which appears once. With both texts present the product wins, as in the
// first row, whose description shows up nowhere.
TEST(PortEntryText, NamesTheProductElseTheDescriptionElseOnlyThePort) {
    const WordingRow rows[] = {
        {described("FT232R USB UART", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "FTDI", "A50285BI"),
         "ttyUSB0 — FT232R USB UART", "FT232R USB UART\nFTDI\nA50285BI"},
        {described("USB-Serial Controller", "", "Prolific", "A12"), "ttyUSB0 — USB-Serial Controller",
         "USB-Serial Controller\nProlific\nA12"},
        {described("USB-Serial Controller", "", "", "A12"), "ttyUSB0 — USB-Serial Controller",
         "USB-Serial Controller\nA12"},
        {described("", "\\Device\\VCP0"), "ttyUSB0 — \\Device\\VCP0", "\\Device\\VCP0"},  // a Windows driver
        {windowsPort(), "COM3 — USB-SERIAL CH340 (COM3)", "USB-SERIAL CH340 (COM3)\nwch.cn\nUSB\\VID_1A86&PID_7523&REV_0254"},
        {described("  ", " ", " "), "ttyUSB0", ""},
        {port("ttyS0", false), "ttyS0", ""},
    };
    for (const WordingRow& row : rows) {
        EXPECT_EQ(portEntryText(row.port), QString::fromUtf8(row.entry)) << row.entry;
        EXPECT_EQ(portToolTip(row.port), QString::fromUtf8(row.toolTip)) << row.entry;
    }
}

// A path from the scan is returned unchanged. Without one the path is built from the name, so
// ttyS0 gives /dev/ttyS0.
TEST(PortEntryText, PickingAnEntryGivesTheDeviceFileTheScanFoundElseTheOneUnderDev) {
    SerialPortEntry com = port("COM3", true);
    com.path = "\\\\.\\COM3";
    EXPECT_EQ(portEntryPath(com), QStringLiteral("\\\\.\\COM3"));
    EXPECT_EQ(portEntryPath(port("ttyS0", false)), QStringLiteral("/dev/ttyS0"));
}

TEST(PortComboBox, OffersTheSystemPortsAfterTheBuiltInOnesAndRescansOnDropDown) {
    std::vector<SerialPortEntry> system{port("ttyS0", false)};
    PortComboBox box({QStringLiteral("com1"), QStringLiteral("com2")});
    // The scanner captures the vector by reference, so later edits to it show at the next scan.
    box.setScanner([&] { return orderedSerialPorts(system); });
    box.rescan();
    box.setEditText(QStringLiteral("/dev/my-adapter"));
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(2), QStringLiteral("ttyS0"));

    SerialPortEntry adapter = port("ttyUSB0", true);
    adapter.product = "USB adapter";
    system.push_back(adapter);  // plugged in while the window is open
    box.showPopup();
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), QStringLiteral("com1"));
    // The adapter was added to the vector last, yet it takes index 2, where ttyS0 stood before:
    // the list follows orderedSerialPorts, not the order of discovery.
    EXPECT_EQ(box.itemText(2), QString::fromUtf8("ttyUSB0 — USB adapter"));
    EXPECT_EQ(box.itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("USB adapter"));
    EXPECT_EQ(box.currentText(), QStringLiteral("/dev/my-adapter"));  // typed text survives
    box.hidePopup();

    system.clear();  // unplugged
    box.showPopup();
    EXPECT_EQ(box.count(), 2);
    box.hidePopup();
}

}  // namespace
}  // namespace liftdesk::test
