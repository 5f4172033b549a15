// What liftctl reads from outside: a profile file, the bytes a unit sends, and the hex words given
// to `decode`. The first byte picks which; the checks below hold for every input.
//
// profile  Parsing either refuses, with a reason, or gives a profile holding values; writing that
//          profile and parsing the text again gives the same values, and writing those gives the
//          same bytes.
// stream   The cutter gives only frames that start with an accepted lead byte and carry their
//          checksum; the frames and the skipped bytes, in order, are the stream itself up to a tail
//          of less than one frame that starts with a lead; a skipped lead byte never starts a
//          checksummed frame; chunks of any size cut exactly like the stream in one piece.
// frames   Every eight bytes decode as a request, an answer or invalid, with problems exactly when
//          invalid; a request is the very frame encodeRequest() builds, and `liftctl encode` with
//          its label prints it again; `liftctl decode` of the same bytes as hex, in any accepted
//          spelling, prints each frame in hex and its meaning and fails exactly when one is invalid.
// hex text Whatever words `liftctl decode` is given (one a line; words that read as options are
//          left out, the option parser being no part of this): a usage error that prints nothing,
//          or one line per frame (its hex, its meaning), failing exactly when one says invalid.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/liftctl_app.h"
#include "cli/profile_failure_text.h"
#include "client/frame_meaning.h"
#include "client/unit_profile.h"
#include "files/ini_file.h"
#include "protocol/frame_stream.h"
#include "protocol/frames.h"
#include "protocol/request_encoder.h"

using namespace liftdesk;

namespace {

[[noreturn]] void finding() { __builtin_trap(); }

void require(bool holds) {
    if (!holds) finding();
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

struct Run {
    int status;
    std::string out;
    std::string err;
};

Run runLiftctl(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    LiftctlEnvironment env;
    env.out = &out;
    env.err = &err;
    LiftctlApp app(env);
    const int status = app.run(args);
    return {status, out.str(), err.str()};
}

// ---- profile

bool sameValues(const UnitProfile& a, const UnitProfile& b) {
    return a.settings == b.settings && a.floors == b.floors && a.hasExtensions == b.hasExtensions &&
           a.extensions == b.extensions;
}

void checkProfile(std::string_view text) {
    const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(IniDocument::parse(text));
    if (!checked) {
        require(!profileFailureText(checked.error()).empty());
        return;
    }
    const UnitProfile& first = checked.value();
    require(first.valueCount() > 0 || first.hasExtensions);

    const std::string written = first.toIni().serialize();
    const Result<UnitProfile, ProfileRefusal> again = UnitProfile::fromIni(IniDocument::parse(written));
    require(again.ok());
    const UnitProfile& second = again.value();
    require(sameValues(first, second));
    require(second.toIni().serialize() == written);
}

// ---- stream

struct Cut {
    std::vector<std::uint8_t> bytes;   // skipped bytes and frames, in the order given up or cut
    std::vector<bool> skipped;         // per byte of `bytes`: given up rather than part of a frame
};

void takeSkipped(FrameStream& cutter, Cut& cut) {
    for (const std::uint8_t b : cutter.takeSkipped()) {
        cut.bytes.push_back(b);
        cut.skipped.push_back(true);
    }
}

void drain(FrameStream& cutter, const std::vector<std::uint8_t>& leads, Cut& cut) {
    while (const std::optional<FrameBytes> frame = cutter.next()) {
        require(std::find(leads.begin(), leads.end(), (*frame)[0]) != leads.end());
        require(hasMatchingChecksum(*frame));
        takeSkipped(cutter, cut);  // given up before this frame was found
        cut.bytes.insert(cut.bytes.end(), frame->begin(), frame->end());
        cut.skipped.insert(cut.skipped.end(), kFrameSize, false);
    }
    takeSkipped(cutter, cut);
}

void checkStream(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    const std::vector<std::uint8_t> leads =
        data[0] & 1 ? std::vector<std::uint8_t>{kResponseLead, kRequestLead} : std::vector<std::uint8_t>{kResponseLead};
    // The chunk lengths, 1 to 17, come from a small generator seeded by the first byte, so that
    // the stream itself stays as received.
    std::uint32_t state = data[0] | 1u;
    const std::vector<std::uint8_t> stream(data + 1, data + size);

    FrameStream chunked(FramePolicy::resynchronising(leads));
    Cut pieces;
    for (std::size_t at = 0; at < stream.size();) {
        state = state * 1103515245u + 12345u;
        const std::size_t n = std::min<std::size_t>(1 + (state >> 16) % 17, stream.size() - at);
        chunked.feed(stream.data() + at, n);
        at += n;
        drain(chunked, leads, pieces);
    }

    FrameStream whole(FramePolicy::resynchronising(leads));
    Cut once;
    whole.feed(stream.data(), stream.size());
    drain(whole, leads, once);
    require(once.bytes == pieces.bytes && once.skipped == pieces.skipped);

    require(once.bytes.size() <= stream.size() && stream.size() - once.bytes.size() < kFrameSize);
    require(std::equal(once.bytes.begin(), once.bytes.end(), stream.begin()));
    if (once.bytes.size() < stream.size())
        require(std::find(leads.begin(), leads.end(), stream[once.bytes.size()]) != leads.end());
    for (std::size_t i = 0; i < once.bytes.size(); ++i) {
        if (!once.skipped[i] || std::find(leads.begin(), leads.end(), stream[i]) == leads.end()) continue;
        require(i + kFrameSize <= stream.size());
        FrameBytes frame;
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(i), kFrameSize, frame.begin());
        require(!hasMatchingChecksum(frame));
    }

    whole.reset();
    require(!whole.next() && whole.takeSkipped().empty());
}

// ---- frames

std::string hexByte(std::uint8_t b, bool prefixed) {
    static const char digits[] = "0123456789abcdef";
    std::string out = prefixed ? "0X" : "";
    out += digits[b >> 4];
    out += digits[b & 0x0F];
    return out;
}

// One of the spellings `decode` accepts: "82 02 ...", "0X82,0X02,..." or "8202...:...".
std::vector<std::string> hexWords(const std::vector<FrameBytes>& frames, unsigned style) {
    std::vector<std::string> words;
    for (const FrameBytes& frame : frames) {
        std::string joined;
        for (std::size_t i = 0; i < kFrameSize; ++i) {
            switch (style % 3) {
            case 0: words.push_back(hexByte(frame[i], false)); break;
            case 1: joined += (i ? "," : "") + hexByte(frame[i], true); break;
            default: joined += hexByte(frame[i], false) + (i == 3 ? ":" : ""); break;
            }
        }
        if (!joined.empty()) words.push_back(joined);
    }
    return words;
}

void checkRequestRoundTrip(const FrameBytes& frame, const FrameMeaning& meaning) {
    require(frame[0] == kRequestLead);
    const std::optional<RequestFrame> encoded = encodeRequest(meaning.op);
        require(encoded && encoded->bytes == frame);

    std::vector<std::string> args{"encode"};
    std::istringstream label(operationLabel(meaning.op));
    for (std::string word; label >> word;) args.push_back(word);
    const Run run = runLiftctl(args);
    require(run.status == kExitSuccess && run.out == frameToHex(frame) + "\n");
}

void checkFrames(const std::uint8_t* data, std::size_t size) {
    if (size < 1 + kFrameSize) return;
    const unsigned flags = data[0];
    std::vector<FrameBytes> frames;
    std::vector<std::string> meanings;
    bool allValid = true;
    for (std::size_t at = 1; at + kFrameSize <= size; at += kFrameSize) {
        FrameBytes frame;
        std::copy_n(data + at, kFrameSize, frame.begin());
        const FrameMeaning meaning = decodeFrame(frame);
        const std::string text = describeMeaning(meaning);
        switch (meaning.kind) {
        case FrameMeaning::Kind::Request:
            require(meaning.problems.empty() && startsWith(text, "request "));
            checkRequestRoundTrip(frame, meaning);
            break;
        case FrameMeaning::Kind::Answer:
            require(meaning.problems.empty() && startsWith(text, "answer to "));
            require(frame[0] == kResponseLead && hasMatchingChecksum(frame));
            break;
        case FrameMeaning::Kind::Invalid:
            require(!meaning.problems.empty() && startsWith(text, "invalid: "));
            allValid = false;
            break;
        }
        if ((frame[0] != kRequestLead && frame[0] != kResponseLead) || !hasMatchingChecksum(frame))
            require(meaning.kind == FrameMeaning::Kind::Invalid);
        frames.push_back(frame);
        // `decode` prints each frame in hex before its meaning.
        meanings.push_back(frameToHex(frame) + "  " + text);
    }

    const bool json = flags & 1;
    std::vector<std::string> args{"decode"};
    for (std::string& word : hexWords(frames, flags >> 1)) args.push_back(std::move(word));
    if (json) args.push_back("--json");
    const Run run = runLiftctl(args);
    require(run.status == (allValid ? kExitSuccess : kExitDeviceFailure) && run.err.empty());
    if (json) {
        require(startsWith(run.out, "{\"command\":\"decode\",\"frames\":[{"));
        require(endsWith(run.out, allValid ? "],\"ok\":true}\n" : "],\"ok\":false}\n"));
    } else {
        require(splitLines(run.out) == meanings && run.out.back() == '\n');
    }
}

// ---- hex text

void checkHexText(std::string_view text) {
    std::vector<std::string> args{"decode"};
    for (std::string& word : splitLines(std::string(text)))
        if (word.size() < 2 || word[0] != '-' || std::isdigit(static_cast<unsigned char>(word[1])))
            args.push_back(std::move(word));
    const Run run = runLiftctl(args);
    if (run.status == kExitUsage) {
        require(run.out.empty() && !run.err.empty());
        return;
    }
    require(run.status == kExitSuccess || run.status == kExitDeviceFailure);
    require(run.err.empty() && !run.out.empty() && run.out.back() == '\n');
    bool anyInvalid = false;
    // Each line: the frame in hex ("82 02 12 8F FF FF FF A0"), two blanks, its meaning.
    constexpr std::size_t kHexWidth = kFrameSize * 3 - 1;
    for (const std::string& full : splitLines(run.out)) {
        require(full.size() > kHexWidth + 2 && full.compare(kHexWidth, 2, "  ") == 0);
        for (std::size_t i = 0; i < kHexWidth; ++i)
            require(i % 3 == 2 ? full[i] == ' ' : std::isxdigit(static_cast<unsigned char>(full[i])) != 0);
        const std::string line = full.substr(kHexWidth + 2);
        const bool invalid = startsWith(line, "invalid: ");
        require(invalid || startsWith(line, "request ") || startsWith(line, "answer to "));
        anyInvalid = anyInvalid || invalid;
    }
    require((run.status == kExitDeviceFailure) == anyInvalid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    switch (data[0] % 4) {
    case 0: checkProfile(std::string_view(reinterpret_cast<const char*>(rest), restSize)); break;
    case 1: checkStream(rest, restSize); break;
    case 2: checkFrames(rest, restSize); break;
    default: checkHexText(std::string_view(reinterpret_cast<const char*>(rest), restSize)); break;
    }
    return 0;
}
