/*
 * Rewrites help text by literal search and replace, driven by one ordered table of text pairs.
 * Each pair is applied to the whole text as the earlier pairs left it, so a pair can also match
 * words that an earlier one wrote. A passage that matches no pair stays as it is and nothing
 * reports it, so a help text and its table entry have to change together, down to spaces and line
 * breaks. The rewriting is compiled on every system; only the decision to apply it depends on the
 * platform.
 */
#include "base/help_examples.h"

#include <utility>

namespace liftdesk {

namespace {
// Each Linux text and its Windows counterpart, applied in this order (longer texts before the
// device names inside them).
const std::pair<const char*, const char*> kWindowsExamples[] = {
    // liftdesk --help
    {"Serial access: the serial ports belong to the group dialout; join it once\n"
     "(usermod -aG dialout USER) and log in again. The program needs no root rights.\n",
     "Serial ports: COM1, COM2, ...; Device Manager (\"Ports (COM & LPT)\") and `liftctl ports` show\n"
     "which one a USB adapter got. The program needs no administrator rights.\n"},
    {"  Started from a folder holding a Language folder, the program uses that folder's Language/\n"
     "  and setting.ini (a portable copy). Otherwise it reads the language files from its data\n"
     "  folder (/usr/share/liftdesk/Language when installed) and keeps its settings in\n"
     "  $XDG_CONFIG_HOME/liftdesk/setting.ini (by default ~/.config/liftdesk/setting.ini).\n",
     "  A copy unpacked from the zip (its folder holds the file \"portable\") uses its own Language\\\n"
     "  folder and setting.ini. Installed, the program reads the language files from its folder\n"
     "  (C:\\Program Files\\Liftdesk\\Language) and keeps its settings in\n"
     "  %APPDATA%\\Liftdesk\\setting.ini.\n"},
    // liftctl --help
    {"export LIFTDESK_PORT=/dev/ttyUSB0", "set LIFTDESK_PORT=COM3"},
    {"$XDG_STATE_HOME/liftdesk/journal.jsonl (by default ~/.local/state/liftdesk/journal.jsonl)",
     "%LOCALAPPDATA%\\Liftdesk\\journal.jsonl"},
    {"(COM3, ttyUSB0, ...)", "(COM3, COM4, ...)"},
    {"  ttyUSB0  usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "  COM3  USB-SERIAL CH340 (COM3)"},
    {"/dev/ttyS0  busy: picocom (pid 123)", "COM1  busy: held by another program"},
    // liftdesk-sim --help: Windows has no pseudo-terminals, so the unit serves TCP only.
    {"Usage: liftdesk-sim --link PATH [--listen HOST:PORT] [--state FILE] [FAULTS] [--verbose]\n"
     "  or:  liftdesk-sim --listen HOST:PORT [--state FILE] [FAULTS] [--verbose]\n",
     "Usage: liftdesk-sim --listen HOST:PORT [--state FILE] [FAULTS] [--verbose]\n"},
    {"real unit does, on a pseudo-terminal, over TCP as a network converter would, or both. It runs\n"
     "until interrupted (Ctrl-C), and prints \"ready PATH\" (and \"ready HOST:PORT\") once it serves.\n",
     "real unit does, over TCP as a network converter would. It runs until interrupted (Ctrl-C),\n"
     "and prints \"ready HOST:PORT\" once it serves.\n"},
    {"Where it serves (at least one):\n"
     "  --link PATH        make PATH a symbolic link to the unit's terminal (give it as --port PATH)\n"
     "  --listen HOST:PORT",
     "Where it serves:\n"
     "  --listen HOST:PORT"},
    {"(0: any free port, printed on the ready line)\n",
     "(0: any free port, printed on the ready line)\n"
     "  --link PATH        Linux only (a pseudo-terminal); Windows has none: use --listen\n"},
    {"  liftdesk-sim --link /tmp/unit --state unit.ini --delay-ms 50 --verbose &\n"
     "  liftctl --port /tmp/unit get floor 12\n"
     "  liftdesk-sim --listen 127.0.0.1:4001 &\n",
     "  start liftdesk-sim --listen 127.0.0.1:4001 --state unit.ini --delay-ms 50 --verbose\n"
     "  liftctl --port tcp://127.0.0.1:4001 get floor 12\n"},
    {"(a pseudo-terminal only)", "(not on Windows: TCP has no line speed)"},
    // Device names wherever they remain.
    {"/dev/ttyUSB0", "COM3"},
    {"/dev/ttyUSB1", "COM4"},
    {"/dev/ttyS1", "COM2"},
    {"/dev/ttyS0", "COM1"},
};
}  // namespace

std::string windowsHelpText(std::string text) {
    // Table order decides the result. Were the bare device name replaced first, "/dev/ttyS0  busy:
    // picocom (pid 123)" would already read "COM1  busy: picocom (pid 123)", and the longer pair
    // meant for it would no longer match.
    for (const auto& [posixText, windowsText] : kWindowsExamples) {
        const std::string from = posixText;
        const std::string to = windowsText;
        // The search resumes behind the inserted text because a replacement may contain its own
        // pattern, as the "(0: any free port, ...)" pair does; resuming at `at` would find it
        // again without end. For example, the 33-character export text found at 10 becomes 22
        // characters, and the next search starts at 32. A pattern must not be empty, since that
        // matches at every position.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

std::string helpForThisSystem(std::string text) {
#ifdef _WIN32
    // The by-value parameter is handed on by move, which spares a second copy of the help text.
    return windowsHelpText(std::move(text));
#else
    return text;
#endif
}

}  // namespace liftdesk
