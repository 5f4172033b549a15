// Pairing requests with their answers over a scripted line whose clock moves only when a wait
// finds nothing due: time-outs, retries and late answers without real waiting.

#include <gtest/gtest.h>

#include "client/paired_exchange.h"
#include "client/unit_client.h"
#include "cli/exchange_failure_text.h"
#include "tests/client/fake_transport.h"
#include "tests/support/hex.h"

namespace liftdesk {
namespace {

using test::Bytes;
using test::FakeTransport;
using test::hexBytes;

const char* const kFloor3Request = "82 02 03 8F FF FF FF 91";
const char* const kFloor3Answer = "63 02 03 BF FF F1 23 59";   // floor 123 on port 3
const char* const kFloor12Answer = "63 02 12 BF FF F1 23 2A";  // floor 123 on port 12
const char* const kDockingAnswer = "63 08 04 8F FF FF 01 9E";  // docking analog-protocol

// liftctl's words for a failure, "" for an answer.
template <typename T>
std::string why(const Result<T>& result) {
    return result ? std::string() : exchangeFailureText(result.error());
}

std::chrono::milliseconds elapsed(const FakeTransport& line) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(line.now.time_since_epoch());
}

TEST(PairedExchange, TakesTheAnswerToItsOwnRequest) {
    const struct {
        const char* name;
        std::string reply;
    } rows[] = {
        {"alone", kFloor3Answer},
        {"after another port's answer", std::string(kFloor12Answer) + " " + kFloor3Answer},
        {"after another code's answer", std::string(kDockingAnswer) + " " + kFloor3Answer},
        {"after noise and a corrupt copy", std::string("00 63 11 63 02 03 BF FF F1 23 5A ") + kFloor3Answer},
        {"followed by more", std::string(kFloor3Answer) + " " + kDockingAnswer + " 01 02"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTransport line([&](const FrameBytes&) { return hexBytes(row.reply); });
        PairedExchange exchange(line, 500, 2, line.clock());
        const ExchangeResult result = exchange.exchange(UnitOperation::getFloor(3));
        ASSERT_TRUE(result.ok()) << why(result);
        EXPECT_EQ(*result.value().answer.value, "123");
        EXPECT_EQ(result.value().attempts, 1);
        ASSERT_EQ(line.sent.size(), 1u);
        EXPECT_EQ(frameToHex(line.sent[0]), kFloor3Request);
    }
}

TEST(PairedExchange, AssemblesAnAnswerArrivingByteByByte) {
    FakeTransport line([](const FrameBytes&) { return hexBytes(kFloor3Answer); });
    line.chunkSize = 1;
    PairedExchange exchange(line, 500, 0, line.clock());
    EXPECT_TRUE(exchange.exchange(UnitOperation::getFloor(3)).ok());
}

TEST(PairedExchange, RetriesASilentUnitThenGivesUp) {
    const struct {
        int retries;
        int attempts;
    } rows[] = {{0, 1}, {2, 3}, {10, 11}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.retries);
        FakeTransport line;
        PairedExchange exchange(line, 200, row.retries, line.clock());
        const ExchangeResult result = exchange.exchange(UnitOperation::getFloor(3));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error().attempts, row.attempts);
        EXPECT_EQ(line.sent.size(), static_cast<std::size_t>(row.attempts));
        for (const FrameBytes& sent : line.sent) EXPECT_EQ(frameToHex(sent), kFloor3Request);
        EXPECT_EQ(elapsed(line).count(), 200 * row.attempts);
        EXPECT_NE(why(result).find("no answer to 'get floor 3' after " + std::to_string(row.attempts)), std::string::npos)
            << why(result);
    }
}

TEST(PairedExchange, RetriesPastCorruptAndWrongAnswers) {
    int calls = 0;
    FakeTransport line([&](const FrameBytes&) {
        // First a corrupt copy, then an answer for another port, then the right one.
        ++calls;
        if (calls == 1) return hexBytes("63 02 03 BF FF F1 23 5A");
        if (calls == 2) return hexBytes(kFloor12Answer);
        return hexBytes(kFloor3Answer);
    });
    PairedExchange exchange(line, 500, 2, line.clock());
    const ExchangeResult result = exchange.exchange(UnitOperation::getFloor(3));
    ASSERT_TRUE(result.ok()) << why(result);
    EXPECT_EQ(result.value().attempts, 3);

    // With one attempt fewer it fails, and says what it passed over.
    calls = 0;
    PairedExchange shorter(line, 500, 1, line.clock());
    const ExchangeResult failed = shorter.exchange(UnitOperation::getFloor(3));
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(why(failed).find("1 other answer(s) passed over"), std::string::npos) << why(failed);
    EXPECT_NE(why(failed).find("8 byte(s) that formed no valid frame"), std::string::npos) << why(failed);
}

TEST(PairedExchange, TakesALateAnswerDuringTheRetry) {
    FakeTransport line([](const FrameBytes&) { return hexBytes(kFloor3Answer); });
    line.answerDelayMs = 700;  // the first answer arrives 200 ms into the second attempt
    PairedExchange exchange(line, 500, 2, line.clock());
    const ExchangeResult result = exchange.exchange(UnitOperation::getFloor(3));
    ASSERT_TRUE(result.ok()) << why(result);
    EXPECT_EQ(result.value().attempts, 2);
    EXPECT_EQ(elapsed(line).count(), 700);
}

TEST(PairedExchange, DropsWhatWaitedOnTheLineBeforeTheRequest) {
    // A stale answer of the same request (a late one from an earlier run) must not be taken.
    FakeTransport line([](const FrameBytes&) { return hexBytes(kFloor3Answer); });
    line.arrive(hexBytes("63 02 03 9F FF FF F9 9D"));  // floor 9 on port 3
    PairedExchange exchange(line, 500, 0, line.clock());
    const ExchangeResult result = exchange.exchange(UnitOperation::getFloor(3));
    ASSERT_TRUE(result.ok()) << why(result);
    EXPECT_EQ(*result.value().answer.value, "123");
}

TEST(PairedExchange, ReportsALineThatIsGoneOrRefusesToWrite) {
    FakeTransport gone;
    gone.gone = true;
    const ExchangeResult a = PairedExchange(gone, 500, 2, gone.clock()).exchange(UnitOperation::getFloor(3));
    EXPECT_FALSE(a.ok());
    EXPECT_NE(why(a).find("the line closed"), std::string::npos) << why(a);

    FakeTransport stuck;
    stuck.failSends = true;
    const ExchangeResult b = PairedExchange(stuck, 500, 1, stuck.clock()).exchange(UnitOperation::getFloor(3));
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.error().unsent, 2);
    EXPECT_NE(why(b).find("could not be written"), std::string::npos) << why(b);
}

// A set is acknowledged only by a frame carrying its port or composite address and, where the unit
// echoes it, its floor or value (an unlock time as the unit holds it: seconds / 5 + 1). A stale
// acknowledgement of another set is passed over; the right one after it is taken.
TEST(PairedExchange, PairsAnAcknowledgementWithWhatWasSet) {
    const SettingSpec& unlock1 = *findSetting("unlock1");
    const SettingSpec& docking = *findSetting("docking");
    const struct {
        const char* name;
        UnitOperation op;
        const char* ack;    // acknowledgement of this very set
        const char* stale;  // "": none; else one for another port, floor or value
    } rows[] = {
        {"floor", UnitOperation::setFloor(5, "222"), "63 01 05 BF FF F2 22 58", ""},
        {"floor of another port", UnitOperation::setFloor(5, "222"), "63 01 05 BF FF F2 22 58", "63 01 03 BF FF F1 11 44"},
        {"another floor on the port", UnitOperation::setFloor(5, "222"), "63 01 05 BF FF F2 22 58",
         "63 01 05 BF FF F1 11 4A"},
        {"floor without digits", UnitOperation::setFloor(5, "222"), "63 01 05 8F FF FF FF 96", ""},
        {"ext", UnitOperation::setExt(2, 5, "222"), "63 0B 14 BF FF F2 22 37", ""},
        {"another floor on the ext", UnitOperation::setExt(2, 5, "222"), "63 0B 14 BF FF F2 22 37",
         "63 0B 14 BF FF F1 11 21"},
        {"ext of another port", UnitOperation::setExt(2, 5, "222"), "63 0B 14 BF FF F2 22 37", "63 0B 15 BF FF F2 22 36"},
        {"unlock 120 s", UnitOperation::setSetting(unlock1, 25), "63 05 19 8F FF FF FF 6E", ""},
        {"unlock 20 s for 120 s", UnitOperation::setSetting(unlock1, 25), "63 05 19 8F FF FF FF 6E",
         "63 05 05 8F FF FF FF 9A"},
        {"unlock without a time", UnitOperation::setSetting(unlock1, 25), "63 05 00 8F FF FF FF 97", ""},
        {"docking", UnitOperation::setSetting(docking, 1), "63 08 01 8F FF FF FF 9B", "63 08 03 8F FF FF FF 99"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const bool hasStale = *row.stale != 0;
        {
            FakeTransport line([&](const FrameBytes&) { return hexBytes(std::string(row.stale) + " " + row.ack); });
            PairedExchange exchange(line, 100, 0, line.clock());
            const ExchangeResult result = exchange.exchange(row.op);
            EXPECT_TRUE(result.ok()) << why(result);
        }
        if (!hasStale) continue;
        FakeTransport line([&](const FrameBytes&) { return hexBytes(row.stale); });
        PairedExchange exchange(line, 100, 0, line.clock());
        const OperationResult result = UnitClient(exchange).run(row.op);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(why(result).find("1 other answer(s) passed over"), std::string::npos) << why(result);
    }
}

// A request the line would not take was never waited for: the message says it could not be
// written (and why, as the transport tells it), not that no answer came in the pairing's time-out.
TEST(PairedExchange, TellsAnUnwrittenRequestFromAnUnansweredOne) {
    const std::string timedOut = "could not be written within 3 s (the line takes no bytes: flow control, or a stalled adapter?)";
    const struct {
        const char* name;
        int retries;
        bool failAll;
        int failFirst;
        ErrorCode cause;
        std::string error;
    } rows[] = {
        {"never written", 0, true, 0, ErrorCode::WriteTimedOut, "the request 'get floor 3' " + timedOut},
        {"never written, retried", 2, true, 0, ErrorCode::WriteTimedOut,
         "the request 'get floor 3' " + timedOut + " (3 attempts)"},
        {"never written, line closed", 0, true, 0, ErrorCode::LineGone,
         "the request 'get floor 3' could not be written: the line closed (is the device still there?)"},
        {"never written, no reason given", 1, true, 0, ErrorCode::LineWriteFailed,
         "the request 'get floor 3' could not be written to the line (2 attempts)"},
        {"written once, unanswered", 1, false, 1, ErrorCode::WriteTimedOut,
         "no answer to 'get floor 3' after 1 attempt of 100 ms; 1 attempt more: the request 'get floor 3' " + timedOut},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTransport line;
        line.failSends = row.failAll;
        line.failFirstSends = row.failFirst;
        line.sendFailure = row.cause;
        const ExchangeResult result = PairedExchange(line, 100, row.retries, line.clock()).exchange(UnitOperation::getFloor(3));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, row.failAll ? ErrorCode::RequestUnsent : ErrorCode::NoAnswer);
        EXPECT_EQ(result.error().cause, row.cause);
        EXPECT_EQ(why(result), row.error);
    }
}

// A stop while the line takes nothing ends the request there: no further attempt waits for the
// line again, however many retries are allowed, and the words say the request never left.
TEST(PairedExchange, AStopWhileTheLineTakesNothingEndsTheRequest) {
    const struct {
        const char* name;
        ErrorCode sendFailure;  // as the transport tells it
        bool flagSet;           // the stop flag set too (a stop during the line's own write wait)
        std::string error;
    } rows[] = {
        {"the transport ends the send", ErrorCode::Interrupted, false,
         "interrupted while waiting for the line to take 'get floor 3'"},
        {"the write timed out, then the stop", ErrorCode::WriteTimedOut, true,
         "interrupted while waiting for the line to take 'get floor 3'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTransport line;
        line.failSends = true;
        line.sendFailure = row.sendFailure;
        std::atomic<bool> stop{row.flagSet};
        PairedExchange exchange(line, 100, 10, line.clock());
        exchange.stopWhen(&stop);
        const ExchangeResult result = exchange.exchange(UnitOperation::getFloor(3));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, ErrorCode::Interrupted);
        EXPECT_EQ(line.sent.size(), 1u);
        EXPECT_EQ(result.error().attempts, 0);
        EXPECT_EQ(result.error().unsent, 1);
        EXPECT_EQ(why(result), row.error);
    }
}

TEST(UnitClient, RefusesAnswersThatNameNothingOrAnotherValue) {
    const SettingSpec& docking = *findSetting("docking");
    const struct {
        const char* name;
        UnitOperation op;
        const char* reply;
        bool ok;
        const char* text;  // the value, or a part of the error
    } rows[] = {
        {"query", UnitOperation::getSetting(docking), kDockingAnswer, true, "analog-protocol"},
        {"query out of range", UnitOperation::getSetting(docking), "63 08 04 8F FF FF 09 66", false,
         "value 9 is not a docking value"},
        {"acknowledged", UnitOperation::setSetting(docking, 1), "63 08 01 8F FF FF FF 9B", true, ""},
        // An acknowledgement of another value answers another (stale) request: no answer to this one.
        {"acknowledged another", UnitOperation::setSetting(docking, 1), "63 08 03 8F FF FF FF 99", false,
         "no answer to 'set docking analog-protocol' after 1 attempt of 100 ms; 1 other answer(s) passed over"},
        {"floor with six digits", UnitOperation::getFloor(1), "63 02 01 EF F1 23 45 CD", false, "no floor of 1 to 5 digits"},
        {"empty floor", UnitOperation::getFloor(3), "63 02 03 8F FF FF FF 97", true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTransport line([&](const FrameBytes&) { return hexBytes(row.reply); });
        PairedExchange exchange(line, 100, 0, line.clock());
        const OperationResult result = UnitClient(exchange).run(row.op);
        EXPECT_EQ(result.ok(), row.ok) << why(result);
        if (row.ok)
            EXPECT_EQ(result.value().value, row.text);
        else
            EXPECT_NE(why(result).find(row.text), std::string::npos) << why(result);
    }
}

}  // namespace
}  // namespace liftdesk
