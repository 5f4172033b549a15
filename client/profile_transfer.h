#pragma once
// Reading a whole unit into a profile, and writing a profile into a unit with a read-back check.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/unit_client.h"
#include "client/unit_profile.h"

namespace liftdesk {

// Told after each request of a dump or an apply: requests done, and the total as far as it is known
// (a dump learns whether extension floors follow once it has read the port function).
using TransferProgress = std::function<void(int done, int total)>;

// Queries made one after another, each told to `progress`, until one fails or `stop` is set: what
// a dump and the plan of an apply read the unit with.
class UnitReader {
public:
    UnitReader(UnitClient& client, const std::atomic<bool>* stop, const TransferProgress& progress, int total)
        : client_(client), stop_(stop), progress_(progress), total_(total) {}
    // The value read; false once a query failed or a stop came (error() says which).
    bool read(const UnitOperation& op, std::string& value);
    void setTotal(int total) { total_ = total; }
    const Error& error() const { return error_; }

private:
    UnitClient& client_;
    const std::atomic<bool>* stop_;
    const TransferProgress& progress_;
    int total_;
    int done_ = 0;
    Error error_{ErrorCode::Interrupted};
};

// Requests a dump makes: every setting and floor, and with extension floors the 256 pairs too.
int dumpRequestCount(bool withExtensions);

// Every setting, every port's floor and, when the port function is ext-setting, every extension
// pair that holds a floor. The Error of the first request that fails; once `stop` is set, no
// further request is made (Interrupted, with no request named).
Result<UnitProfile> dumpUnit(UnitClient& client, const std::atomic<bool>* stop = nullptr,
                             const TransferProgress& progress = {});

struct ApplyReport {
    int planned = 0;   // the profile's values (UnitProfile::valueCount), known before the first request
    int written = 0;   // requests that set or deleted a value
    int checked = 0;   // values read back
    int removed = 0;   // extension floors the profile does not list, deleted
    std::vector<ProfileDifference> differences;
    std::optional<Error> error;  // a request that failed or a stop (Interrupted): the apply ended there
    std::string inFlight;  // the request that failed or was cut short ("set floor 3 123"); "" if none
    std::optional<UnitOperation> failed;  // that request as a value, for words other than liftctl's
    bool unsent = false;   // that write never left: the reading before it, or its record in the journal, failed

    bool ok() const { return !error && differences.empty(); }
    bool interrupted() const { return error && error->code == ErrorCode::Interrupted; }
    int valuesWritten() const { return written - removed; }  // of the profile's values
};

class JournaledWriter;

// Settings first (the port function last of them), then floors (an empty one is deleted), then
// extension floors; then every value of the profile is read back and compared. Once `stop` is set,
// no further request is made. With `journal`, every write goes through it (read first, recorded,
// sent); a write it cannot record ends the apply there, unsent, with the journal's Error.
ApplyReport applyProfile(UnitClient& client, const UnitProfile& profile, const std::atomic<bool>* stop = nullptr,
                         const TransferProgress& progress = {}, JournaledWriter* journal = nullptr);

// For a stopped apply: "apply stopped after writing 4 of 9 values; 'set floor 5 55' was in flight
// and may or may not have taken effect; running apply again completes the profile" ("'set floor 5 55'
// was not sent" when a stop came before the line took any of it, or the journal could not record it).
std::string applyProgressText(const ApplyReport& report, const UnitProfile& profile);

}  // namespace liftdesk
