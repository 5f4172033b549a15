/*
 * Appends to a raw monitor on one thread while another takes its updates, and checks that the hex
 * log holds whole chunks only.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "session/raw_monitor.h"

namespace liftdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RawMonitorThreaded, WorkerAppendsWhileTheTimerTakes) {
    RawMonitor monitor;
    constexpr int kChunks = 2000;
    std::thread worker([&] {
        // Renders as "61 00 ", six characters, so every whole number of chunks, none included,
        // gives a multiple of 6.
        const Bytes chunk{'a', 0x00};
        for (int i = 0; i < kChunks; ++i) monitor.append(chunk.data(), chunk.size());
    });
    std::string text, hex;
    for (int i = 0; i < kChunks; ++i) {
        if (monitor.takeUpdate(text, hex)) {
            EXPECT_EQ(hex.size() % 6, 0u);  // never half a chunk
        }
    }
    worker.join();
    EXPECT_LE(monitor.textLog().size(), RawMonitor::kTextLogLimit);
    EXPECT_EQ(monitor.hexLog().size() % 6, 0u);
}

}  // namespace
}  // namespace liftdesk
