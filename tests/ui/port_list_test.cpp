// The port list: built-in entries, then the system's ports, rescanned whenever it drops down.
#include <QAbstractItemView>

#include <gtest/gtest.h>

#include "ui/port_combo_box.h"
#include "ui/serial_port_candidates.h"

namespace liftdesk::test {
namespace {

SerialPortCandidate port(const char* name, bool usb, bool ghost = false) {
    SerialPortCandidate p;
    p.name = QString::fromUtf8(name);
    p.usb = usb;
    p.legacyWithoutHardware = ghost;
    return p;
}

QStringList names(const QList<SerialPortCandidate>& ports) {
    QStringList out;
    for (const auto& p : ports) out.append(p.name);
    return out;
}

TEST(SerialPortCandidates, UsbAdaptersComeFirstInNaturalOrderAndGhostPortsAreLeftOut) {
    const auto ordered = orderedSerialPorts({port("ttyS0", false), port("ttyUSB10", true), port("ttyS1", false, true),
                                             port("ttyACM0", true), port("ttyUSB2", true), port("ttyS10", false),
                                             port("ttyS2", false), port("", false)});
    EXPECT_EQ(names(ordered), (QStringList{QStringLiteral("ttyACM0"), QStringLiteral("ttyUSB2"),
                                           QStringLiteral("ttyUSB10"), QStringLiteral("ttyS0"), QStringLiteral("ttyS2"),
                                           QStringLiteral("ttyS10")}));
}

TEST(SerialPortCandidates, ToolTipNamesWhatIsKnown) {
    SerialPortCandidate p = port("ttyUSB0", true);
    p.description = QStringLiteral("USB-Serial Controller");
    p.manufacturer = QStringLiteral("Prolific");
    p.serialNumber = QStringLiteral("A12");
    EXPECT_EQ(portToolTip(p), QStringLiteral("USB-Serial Controller\nProlific\nA12"));
    p.manufacturer.clear();
    EXPECT_EQ(portToolTip(p), QStringLiteral("USB-Serial Controller\nA12"));
    EXPECT_EQ(portToolTip(port("ttyS0", false)), QString());
}

TEST(PortComboBox, OffersTheSystemPortsAfterTheBuiltInOnesAndRescansOnDropDown) {
    QList<SerialPortCandidate> system{port("ttyS0", false)};
    PortComboBox box({QStringLiteral("com1"), QStringLiteral("com2")});
    box.setScanner([&] { return orderedSerialPorts(system); });
    box.rescan();
    box.setEditText(QStringLiteral("/dev/my-adapter"));
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(2), QStringLiteral("ttyS0"));

    SerialPortCandidate adapter = port("ttyUSB0", true);
    adapter.description = QStringLiteral("USB adapter");
    system.append(adapter);  // plugged in while the window is open
    box.showPopup();
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), QStringLiteral("com1"));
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
