/*
 * Formats a system clock time as local time, to the millisecond or to the minute, through one
 * shared conversion to calendar fields.
 */
#pragma once
// The local time of day as the programs print it: in traces ("14:03:07.512") and on a record
// ("2026-12-18 14:03").

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace liftdesk {

inline std::tm localTimeOf(std::time_t seconds) {
    std::tm local{};
#ifdef _WIN32
    // The two calls take their arguments in opposite order; both fill the caller's own struct.
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return local;
}

// "14:03:07.512"
inline std::string timeOfDayText(std::chrono::system_clock::time_point at = std::chrono::system_clock::now()) {
    const std::tm local = localTimeOf(std::chrono::system_clock::to_time_t(at));
    // The calendar fields stop at whole seconds, so the fraction comes from the time point itself:
    // 1700000000512 ms leaves 512.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
    return text;
}

// "2026-12-18 14:03"
inline std::string dateAndTimeText(std::chrono::system_clock::time_point at = std::chrono::system_clock::now()) {
    const std::tm local = localTimeOf(std::chrono::system_clock::to_time_t(at));
    char text[80];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

}  // namespace liftdesk
