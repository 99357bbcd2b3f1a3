// Runs a program under a file-size limit, as on a disk that is full once its
// files reach that size:
//
//   zv_sizelimit BYTES PROGRAM [ARGUMENT]...
//
// No file the program writes grows past BYTES: the write that would fails.
// The signal the system sends for such a write is left as a shell's
// `ulimit -f` leaves it (its default ends the process), so a program passes
// only if it ignores the signal itself and sees the failure as an I/O status.  Exit code: the program's, or 2 when the limit
// cannot be set or the program not started.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zv_sizelimit BYTES PROGRAM [ARGUMENT]...\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "zv_sizelimit: '%s' is not a number of bytes\n", argv[1]);
        return 2;
    }
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::signal(SIGXFSZ, SIG_DFL) == SIG_ERR) {
        std::fprintf(stderr, "zv_sizelimit: cannot set the limit: %s\n", std::strerror(errno));
        return 2;
    }
    ::execv(argv[2], argv + 2);
    std::fprintf(stderr, "zv_sizelimit: cannot start %s: %s\n", argv[2], std::strerror(errno));
    return 2;
}
