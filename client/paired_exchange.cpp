#include "client/paired_exchange.h"

#include "protocol/request_encoder.h"

namespace liftdesk {

namespace {
constexpr std::size_t kReadChunk = 256;
// The bytes that formed no frame, shown with a failure: enough to recognise them.
constexpr std::size_t kNoiseShown = 32;
}  // namespace

PairedExchange::PairedExchange(Transport& transport, int timeoutMs, int retries, Clock clock)
    : transport_(transport), timeoutMs_(timeoutMs), retries_(retries), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

// Whatever waits on the line before a request answers something earlier (a late answer to a
// request that timed out); it must not pass for the answer to this one. False when the line is gone.
bool PairedExchange::drain() {
    std::uint8_t buffer[kReadChunk];
    for (;;) {
        const long n = transport_.receive(buffer, sizeof buffer, 0);
        if (n < 0) return false;
        if (n == 0) break;
    }
    cutter_.reset();
    return true;
}

ExchangeResult PairedExchange::exchange(const UnitOperation& op) {
    Error failure{ErrorCode::NoAnswer};
    failure.subject = operationLabel(op);
    const auto failed = [&failure](ErrorCode code) {
        failure.code = code;
        return failure;
    };
    if (!drain()) return failed(transport_.goneError().code);

    // The operation was checked before, so its floor encodes.
    const RequestFrame request = *encodeRequest(op);
    int attempts = 0;
    std::uint8_t buffer[kReadChunk];
    std::vector<std::uint8_t> noise;

    for (int attempt = 0; attempt <= retries_; ++attempt) {
        ++attempts;
        // A retry keeps the partial bytes: the late answer of the attempt before is as good.
        if (!transport_.send(request.bytes.data(), request.bytes.size())) {
            // An attempt whose request never left waited for nothing: it is no attempt "of N ms".
            ++failure.unsent;
            failure.cause = transport_.sendError().code;
            // A stop ends the request here: no further attempt waits for the line again.
            if (failure.cause == ErrorCode::Interrupted || (stop_ && stop_->load())) return failed(ErrorCode::Interrupted);
            continue;
        }
        ++failure.attempts;
        const auto deadline = clock_() + std::chrono::milliseconds(timeoutMs_);
        for (auto now = clock_(); now < deadline; now = clock_()) {
            const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            const long n = transport_.receive(buffer, sizeof buffer, static_cast<int>(waitMs));
            if (n < 0) return failed(transport_.goneError().code);
            if (stop_ && stop_->load()) return failed(ErrorCode::Interrupted);
            cutter_.feed(buffer, static_cast<std::size_t>(n));
            while (const std::optional<FrameBytes> frame = cutter_.next()) {
                FrameMeaning meaning = decodeFrame(*frame);
                if (meaning.kind == FrameMeaning::Kind::Answer && answersRequest(op, meaning.op))
                    return ExchangeAnswer{std::move(meaning), *frame, attempts};
                ++failure.passedOver;
            }
            const std::vector<std::uint8_t> skipped = cutter_.takeSkipped();
            failure.noiseBytes += static_cast<long>(skipped.size());
            for (const std::uint8_t byte : skipped)
                if (noise.size() < kNoiseShown) noise.push_back(byte);
        }
    }
    if (failure.attempts == 0) return failed(ErrorCode::RequestUnsent);
    failure.waitMs = timeoutMs_;
    failure.noise = bytesToHex(noise.data(), noise.size());
    // A program reading the same port takes answers: named now, when it can have mattered.
    failure.holder = transport_.lockLessOpener();
    return failure;
}

}  // namespace liftdesk
