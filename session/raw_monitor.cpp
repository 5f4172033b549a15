/*
 * Renders each received chunk as text and as hex, then adds both to size-limited logs under one
 * mutex. The pending flag links writer and reader: append raises it, takeUpdate lowers it and
 * copies both logs whole, so several chunks can reach the reader as one update.
 */
#include "session/raw_monitor.h"

#include <algorithm>

#include "base/hex_text.h"

namespace liftdesk {

void RawMonitor::append(const std::uint8_t* data, std::size_t count) {
    const std::size_t textCount = static_cast<std::size_t>(std::find(data, data + count, 0) - data);
    // Three characters a byte: 768 / 3 = 256 bytes, so a 300-byte chunk shows its first 256.
    const std::size_t hexCount = std::min(count, kHexChunkLimit / 3);

    std::string hex;
    hex.reserve(hexCount * 3);
    for (std::size_t i = 0; i < hexCount; ++i) {
        appendHex(hex, data[i]);
        hex += ' ';
    }

    // Locked only now, so readers never wait for the hex rendering.
    std::lock_guard<std::mutex> lock(mutex_);
    text_.append(reinterpret_cast<const char*>(data), textCount);
    if (text_.size() > kTextLogLimit) text_.clear();
    hex_ += hex;
    if (hex_.size() > kHexLogLimit) hex_.clear();
    pending_ = true;
}

bool RawMonitor::takeUpdate(std::string& textLog, std::string& hexLog) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_) return false;
    pending_ = false;
    textLog = text_;
    hexLog = hex_;
    return true;
}

bool RawMonitor::updatePending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

void RawMonitor::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    text_.clear();
    hex_.clear();
}

std::string RawMonitor::textLog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

std::string RawMonitor::hexLog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hex_;
}

}  // namespace liftdesk
