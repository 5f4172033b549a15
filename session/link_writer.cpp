#include "session/link_writer.h"

#include <future>
#include <memory>

namespace liftdesk {

bool LinkWriter::handOver(std::vector<std::uint8_t> bytes, std::function<void(bool whole)> written) {
    bool whole = true;  // what the caller learns: the write itself without a link thread, else handed over
    line_.post([this, &whole, threaded = line_.threaded(), bytes = std::move(bytes), written = std::move(written)] {
        const bool taken = line_.write(bytes.data(), bytes.size());
        if (!threaded) whole = taken;
        if (written) written(taken);
    });
    return whole;
}

std::size_t LinkWriter::writeAndWait(const std::uint8_t* data, std::size_t count) {
    auto taken = std::make_shared<std::promise<bool>>();
    std::future<bool> outcome = taken->get_future();
    // Held by the task alone: a task dropped unrun (the link's thread ended) breaks the promise.
    line_.post([this, taken = std::move(taken), bytes = std::vector<std::uint8_t>(data, data + count)] {
        taken->set_value(line_.write(bytes.data(), bytes.size()));
    });
    try {
        return outcome.get() ? count : 0;
    } catch (const std::future_error&) {
        return 0;
    }
}

LineTap::Writer LinkWriter::tapWriter() {
    return [this](const std::uint8_t* data, std::size_t count) { return writeAndWait(data, count); };
}

}  // namespace liftdesk
