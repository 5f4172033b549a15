#pragma once
// A line to a unit that answers one request, the port function query, when `answers` is set, and
// nothing else: what a unit finder sees of a port whose unit is (or is not) at the speed tried.

#include <algorithm>
#include <functional>

#include "client/transport.h"
#include "tests/support/hex.h"

namespace liftdesk::test {

inline constexpr const char* kFunctionQuery = "82 0A 05 8F FF FF FF 9F";
inline constexpr const char* kSetFloorAnswer = "63 0A 05 8F FF FF 01 63";    // port function set-floor
inline constexpr const char* kExtSettingAnswer = "63 0A 05 8F FF FF 04 60";  // port function ext-setting

class PortFunctionUnit : public Transport {
public:
    // `sent` sees every frame written (it may record them), on the caller's thread.
    PortFunctionUnit(bool answers, const char* answer, std::function<void(const FrameBytes&)> sent = {})
        : answers_([answers] { return answers; }), answer_(answer), sent_(std::move(sent)) {}
    // `answers` asked at each request: a unit heard at some speeds of one open line only.
    PortFunctionUnit(std::function<bool()> answers, const char* answer, std::function<void(const FrameBytes&)> sent = {})
        : answers_(std::move(answers)), answer_(answer), sent_(std::move(sent)) {}

    bool send(const std::uint8_t* data, std::size_t count) override {
        FrameBytes frame{};
        std::copy_n(data, std::min(count, frame.size()), frame.begin());
        if (sent_) sent_(frame);
        if (answers_() && frameToHex(frame) == kFunctionQuery) pending_ = hexBytes(answer_);
        return true;
    }
    long receive(std::uint8_t* buffer, std::size_t capacity, int) override {
        const std::size_t n = std::min(capacity, pending_.size());
        std::copy_n(pending_.begin(), n, buffer);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<long>(n);
    }

private:
    std::function<bool()> answers_;
    const char* answer_;
    std::function<void(const FrameBytes&)> sent_;
    Bytes pending_;
};

}  // namespace liftdesk::test
