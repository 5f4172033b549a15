#pragma once
// Whether the unit's port function is "extension number setting": the port rows then carry an
// extension ID and use codes 11 to 13. Off at start-up; switched only by answers to code 10 (on the
// receive worker), read by the window's actions. A single byte-sized flag shared between threads.

#include <atomic>

namespace liftdesk {

using ExtensionMode = std::atomic<bool>;

}  // namespace liftdesk
