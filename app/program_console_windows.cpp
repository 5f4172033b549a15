/*
 * Points stdout and stderr at the parent process's console where they lead nowhere, and leaves a
 * redirected stream as it is.
 */
#include "app/program_console.h"

#include <windows.h>

#include <cstdio>

namespace liftdesk {

namespace {
bool goesSomewhere(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
}  // namespace

void useStartingConsole() {
    const bool out = goesSomewhere(STD_OUTPUT_HANDLE);
    const bool err = goesSomewhere(STD_ERROR_HANDLE);
    // When attaching fails, as with a parent that has no console, both streams stay unchanged.
    if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) (void)std::freopen("CONOUT$", "w", stdout);
    if (!err) (void)std::freopen("CONOUT$", "w", stderr);
}

}  // namespace liftdesk
