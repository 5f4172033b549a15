#include "app/program_console.h"

namespace liftdesk {

void useStartingConsole() {}

}  // namespace liftdesk
