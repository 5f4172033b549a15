/* The baseline of a `liftctl get` as a whole process: the smallest C program that makes the same
 * exchange. Opens the line (raw, 9600 8N1), writes the request of `get floor 12`, waits for the
 * eight-byte answer and prints the floor. No checks beyond the answer's length: a floor for speed.
 * Usage: minimal_get DEVICE */
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static const unsigned char request[8] = {0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0};
    unsigned char answer[8];
    size_t got = 0;
    struct termios tio;
    int fd;
    if (argc != 2 || (fd = open(argv[1], O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) return 1;
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetspeed(&tio, B9600);
        tcsetattr(fd, TCSANOW, &tio);
    }
    if (write(fd, request, sizeof request) != (ssize_t)sizeof request) return 1;
    while (got < sizeof answer) {
        struct pollfd p = {fd, POLLIN, 0};
        ssize_t n;
        if (poll(&p, 1, 500) != 1) return 1;
        n = read(fd, answer + got, sizeof answer - got);
        if (n <= 0) return 1;
        got += (size_t)n;
    }
    printf("%X%02X\n", answer[5] & 0x0F, answer[6]);
    close(fd);
    return 0;
}
