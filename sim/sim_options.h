#pragma once
// What the simulated unit is told on its command line: where to serve, where to keep its state,
// how fast its line is, and which faults to put into its answers.

#include <string>

namespace liftdesk {

struct SimOptions {
    std::string linkPath;       // symbolic link made to the terminal side; empty: no terminal
    std::string listenAddress;  // HOST:PORT to serve one TCP client at a time on; empty: none
    std::string statePath;  // INI file loaded at start and saved on every change; empty: none
    int baud = 0;           // answers paced at 10 bits per byte; 0: no pacing
    int corruptEvery = 0;   // every N-th answer with a wrong checksum; 0: never
    int splitMs = 0;        // each answer in two parts N ms apart; 0: in one piece
    int noise = 0;          // random bytes before each answer
    int delayMs = 0;        // answer N ms after the request
    int holdAnswers = 0;    // each answer held back until N more requests have come; 0: at once
    int unitSpeed = 0;      // the unit's own line speed: on the terminal, requests sent at another
                            // speed reach it garbled and go unanswered; 0: any speed
    int sprayGarbage = 0;   // N bursts a second of unasked noise and valid-looking answers; 0: none
    int idleTimeoutS = 60;  // a network client silent this long is dropped, freeing the unit
    bool silent = false;    // never answer (requests still change the state)
    bool verbose = false;   // each request and answer, decoded, on standard error
};

enum class SimOptionsParse { Ok, Help, Version, Error };

// Reads "--name VALUE" and "--name=VALUE"; on Error, `error` says which argument is wrong and why.
SimOptionsParse parseSimOptions(int argc, const char* const* argv, SimOptions& out, std::string& error);

// `liftdesk-sim --help`: every option with its unit and range.
std::string simUsage();
// After a usage error: the synopsis and where to read more.
std::string simUsageShort();

}  // namespace liftdesk
