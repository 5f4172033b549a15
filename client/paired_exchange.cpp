#include "client/paired_exchange.h"

#include "protocol/request_encoder.h"

namespace liftdesk {

namespace {
constexpr std::size_t kReadChunk = 256;
constexpr const char* kLineGone = "the line closed (is the device still there?)";
}  // namespace

PairedExchange::PairedExchange(Transport& transport, int timeoutMs, int retries, Clock clock)
    : transport_(transport), timeoutMs_(timeoutMs), retries_(retries), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

// Whatever waits on the line before a request answers something earlier (a late answer to a
// request that timed out); it must not pass for the answer to this one.
bool PairedExchange::drain(std::string& error) {
    std::uint8_t buffer[kReadChunk];
    for (;;) {
        const long n = transport_.receive(buffer, sizeof buffer, 0);
        if (n < 0) {
            error = kLineGone;
            return false;
        }
        if (n == 0) break;
    }
    cutter_.reset();
    return true;
}

ExchangeResult PairedExchange::exchange(const UnitOperation& op) {
    ExchangeResult result;
    if (!drain(result.error)) return result;

    // The operation was checked before, so its floor encodes.
    const RequestFrame request = *encodeRequest(op);
    int otherFrames = 0;
    std::size_t skippedBytes = 0;
    int unwritten = 0;  // attempts whose request the line did not take
    std::uint8_t buffer[kReadChunk];

    for (int attempt = 0; attempt <= retries_; ++attempt) {
        ++result.attempts;
        // A retry keeps the partial bytes: the late answer of the attempt before is as good.
        if (!transport_.send(request.bytes.data(), request.bytes.size())) {
            ++unwritten;
            continue;
        }
        const auto deadline = clock_() + std::chrono::milliseconds(timeoutMs_);
        for (auto now = clock_(); now < deadline; now = clock_()) {
            const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            const long n = transport_.receive(buffer, sizeof buffer, static_cast<int>(waitMs));
            if (n < 0) {
                result.error = kLineGone;
                return result;
            }
            if (stop_ && stop_->load()) {
                result.interrupted = true;
                result.error = "interrupted while waiting for the answer to '" + operationLabel(op) + "'";
                return result;
            }
            cutter_.feed(buffer, static_cast<std::size_t>(n));
            while (const std::optional<FrameBytes> frame = cutter_.next()) {
                FrameMeaning meaning = decodeFrame(*frame);
                if (meaning.kind == FrameMeaning::Kind::Answer && answersRequest(op, meaning.op)) {
                    result.answered = true;
                    result.answer = std::move(meaning);
                    result.frame = *frame;
                    return result;
                }
                ++otherFrames;
            }
            skippedBytes += cutter_.takeSkipped().size();
        }
    }

    // An attempt whose request never left waited for nothing: it is no attempt "of N ms".
    const auto attempts = [](int n) { return std::to_string(n) + (n == 1 ? " attempt" : " attempts"); };
    const int waited = result.attempts - unwritten;
    const std::string unwrittenText = "the request '" + operationLabel(op) + "' " + transport_.sendProblem();
    if (waited == 0) {
        result.error = unwrittenText + (unwritten > 1 ? " (" + attempts(unwritten) + ")" : std::string());
        return result;
    }
    result.error = "no answer to '" + operationLabel(op) + "' after " + attempts(waited) + " of " +
                   std::to_string(timeoutMs_) + " ms";
    if (unwritten) result.error += "; " + attempts(unwritten) + " more: " + unwrittenText;
    if (otherFrames) result.error += "; " + std::to_string(otherFrames) + " other answer(s) passed over";
    if (skippedBytes) result.error += "; " + std::to_string(skippedBytes) + " byte(s) that formed no valid frame";
    return result;
}

}  // namespace liftdesk
