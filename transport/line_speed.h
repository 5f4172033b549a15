#pragma once
// Setting the speed of an open serial line: standard rates through their termios constants, any
// other positive rate through the kernel's custom-rate interface where there is one.

namespace liftdesk {

// Sets both directions to `speed` bit/s and reads the rate back. Fails for 0 or a negative speed
// (on Linux a zero rate hangs up the line), for a rate the platform cannot express, and when the
// driver settles on a rate more than 3 % away from the one asked for (past a UART's tolerance).
bool setLineSpeed(int fd, long speed);

// The output rate the driver reports, 0 when it cannot be read.
long lineSpeed(int fd);

namespace detail {
// The custom-rate interface (Linux termios2); false where the platform has none.
bool setCustomLineSpeed(int fd, unsigned long speed);
long customLineSpeed(int fd);  // -1 where the platform has none
}  // namespace detail

}  // namespace liftdesk
