// Any bytes from an rfc2217:// converter, cut into any reads: the Telnet decoder must neither crash
// nor write past the data it was given, must keep subnegotiations within their limit, and must
// give the same data and commands whatever the cuts (compared with one read of the whole).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "transport/telnet_codec.h"

using namespace liftdesk::telnet;

namespace {
bool sameEvents(const std::vector<Event>& a, const std::vector<Event>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].verb != b[i].verb || a[i].option != b[i].option ||
            a[i].payload != b[i].payload || a[i].truncated != b[i].truncated)
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte seeds the cuts: each read takes 1 to 16 bytes, the lengths cycling through it.
    const std::uint8_t seed = data[0];
    const Bytes stream(data + 1, data + size);

    Decoder whole;
    Bytes wholeData(stream.size());
    std::vector<Event> wholeEvents;
    const std::size_t n = whole.feed(stream.data(), stream.size(), wholeData.data(), wholeEvents);
    if (n > stream.size()) __builtin_trap();
    wholeData.resize(n);

    Decoder cut;
    Bytes cutData;
    std::vector<Event> cutEvents;
    std::size_t at = 0;
    for (unsigned step = 0; at < stream.size(); ++step) {
        std::size_t length = 1 + ((seed + step * 7u) % 16u);
        if (length > stream.size() - at) length = stream.size() - at;
        // Decoded in place, as the line does: a copy of the read, written over.
        std::uint8_t read[16];
        std::memcpy(read, stream.data() + at, length);
        const std::size_t got = cut.feed(read, length, read, cutEvents);
        if (got > length) __builtin_trap();
        cutData.insert(cutData.end(), read, read + got);
        at += length;
    }
    if (cutData != wholeData || !sameEvents(cutEvents, wholeEvents) || cut.idle() != whole.idle()) __builtin_trap();
    for (const Event& e : wholeEvents)
        if (e.payload.size() > Decoder::kPayloadLimit) __builtin_trap();

    // The data, sent back escaped, reads as itself with no command in it.
    Bytes escaped;
    appendEscaped(wholeData.data(), wholeData.size(), escaped);
    Decoder again;
    std::vector<Event> none;
    Bytes back(escaped.size());
    back.resize(again.feed(escaped.data(), escaped.size(), back.data(), none));
    if (back != wholeData || !none.empty() || !again.idle()) __builtin_trap();
    return 0;
}
