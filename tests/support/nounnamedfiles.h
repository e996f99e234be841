#pragma once
// Makes the kernel refuse unnamed temporary files (open with O_TMPFILE) to
// this process for the rest of its life, with the answer a file system
// without them gives (EOPNOTSUPP), so that a test can run the path the
// program takes on such a file system (vfat, some network file systems) on
// any disk. Everything else is allowed. Call it before any thread starts:
// threads made later inherit it. False when the kernel has no seccomp filter
// or the machine is not x86-64; the process is then unchanged.
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qs::test {

inline bool refuseUnnamedFiles()
{
#if defined(__x86_64__) && defined(__O_TMPFILE)
    constexpr unsigned kTmpFile = __O_TMPFILE;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_open, 5, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // openat2 hides its flags behind a pointer: answered as by a kernel
        // that does not have it, so that callers fall back to openat.
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),   // openat's flags
        BPF_JUMP(BPF_JMP | BPF_JA, 1, 0, 0),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),   // open's flags
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kTmpFile),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kTmpFile, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) return false;
    // Proof that it holds.
    const int fd = ::open("/", O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return errno == EOPNOTSUPP;
    ::close(fd);
    return false;
#else
    return false;
#endif
}

} // namespace qs::test
