#pragma once
// A whole-unit operation (Query all, Set all, save to a file, write a file into the unit) run on a
// thread of its own through the unit client, over a client Transport (in the window, the session's
// line lent through a LineTap):
// every request is paired with its own answer, with time-outs and retries. Progress, answers and
// the end are told through callbacks on the job's thread (they must not block); the result is read
// once the job has finished. Cancel stops the request in flight: its wait for an answer ends at
// once, and a write the line does not take (the link's write in hand runs to its limit) is not
// tried again.

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/apply_plan.h"
#include "client/paired_exchange.h"
#include "client/profile_transfer.h"
#include "client/unit_client.h"
#include "protocol/extension_mode.h"
#include "protocol/port_byte.h"
#include "protocol/unit_operation.h"
#include "session/answer_wait.h"
#include "client/transport.h"
#include "session/link_answer.h"
#include "session/task_thread.h"

namespace liftdesk {

struct WholeUnitTiming {
    int timeoutMs = kDefaultAnswerWaitMs;  // the wait for each answer
    int retries = kRequestRetries;         // further attempts after the first
};

struct WholeUnitResult {
    enum class End { Done, Cancelled, NoAnswer, LineLost };
    End end = End::Done;
    int done = 0;            // requests answered
    int total = 0;           // requests planned (as known at the end)
    Error error{ErrorCode::Interrupted};  // why it ended early: the unit client's Error, or Interrupted
    std::string inFlight;    // a write that failed or was cut short and may or may not have taken effect
    std::optional<UnitOperation> failed;  // the request that failed (a query or a write), as a value
    UnitProfile profile;     // save: what was read
    ApplyReport applied;     // write: what was written and read back
    ApplyPlan plan;          // the plan of a write: what it writes and what of the unit it deletes

    bool complete() const { return end == End::Done; }
};

class WholeUnitJob {
public:
    struct Events {
        std::function<void(int done, int total)> progress;
        std::function<void(LinkAnswer&&)> answers;     // Query all: each answer, paired with its query
        std::function<void()> finished;                // last call; the result may be read from then on
    };

    // What the job asks of its line beyond the Transport: `stopWaiting` ends the wait in hand at
    // once (Cancel), `gone` says the line went away (the job then ends as LineLost). Either may be
    // empty.
    struct LineHooks {
        std::function<void()> stopWaiting;
        std::function<bool()> gone;
    };

    WholeUnitJob(Transport& line, WholeUnitTiming timing, Events events, LineHooks hooks = {});
    ~WholeUnitJob();  // cancels and waits
    WholeUnitJob(const WholeUnitJob&) = delete;
    WholeUnitJob& operator=(const WholeUnitJob&) = delete;

    // The extension ID each port row's ID box names (0: none usable), as its own buttons read it.
    using RowExtensionIds = std::array<int, kPortCount>;

    // Each starts the thread once. Query all: every setting, then the floors in the mode those
    // answers leave the unit in (a port function of extension IDs switches it): the floor of
    // every port, or the extension floor of each row that names an ID. Each answer leaves as the
    // session's answers do, so a screen fills its boxes as if each Query had been pressed.
    void queryAll(RowExtensionIds rowIds, ExtensionMode& mode);
    // Writes that need an acknowledgement each; no notice is shown for them.
    void setAll(std::vector<UnitOperation> writes);
    void save();                           // reads the unit into result().profile
    void write(UnitProfile profile);       // applies with read-back into result().applied
    // Reads what writing `profile` would delete and plans it into result().plan (client/apply_plan,
    // as liftctl's apply plans: the floor of each port the file empties and, with [extensions],
    // every extension floor), so that a write can say beforehand what it deletes.
    void planWrite(UnitProfile profile);

    void cancel();  // any thread
    void wait();  // until the job's work has ended
    bool finished() const { return finished_.load(); }
    const WholeUnitResult& result() const { return result_; }

private:
    void launch(std::function<void()> work);
    // Sorts a failure: the line gone, cancelled, or no (fitting) answer.
    void fail(const Error& error);
    // A step of a whole-unit transfer done: counted and told (the job's thread).
    void progressed(int done, int total);
    // Runs each operation in turn; the caller has counted them into result_.total.
    bool runEach(const std::vector<UnitOperation>& ops, const std::function<void(const OperationAnswer&)>& answered);

    Transport& line_;
    LineHooks hooks_;
    PairedExchange exchange_;
    UnitClient client_;
    Events events_;
    WholeUnitResult result_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    bool launched_ = false;
    TaskThread thread_;  // last: it ends first
};

}  // namespace liftdesk
