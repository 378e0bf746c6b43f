#pragma once

// Write failures made on purpose, also where the tests run as root (as in CI here).
//
// WithoutDacOverride: root writes into a folder whose mode forbids it, because it holds
// CAP_DAC_OVERRIDE. For as long as the object lives, the calling thread runs without that
// capability in its effective set, so the mode bits count as they do for any user; the permitted
// set keeps it, and the destructor raises it again. A no-op for a user who never had it.
//
// FileSizeLimit: a soft RLIMIT_FSIZE of `bytes` for the whole process, with SIGXFSZ ignored, so
// that a write past the limit fails with EFBIG as a write to a full disk fails with ENOSPC. Both
// are put back by the destructor.

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutDacOverride {
public:
    WithoutDacOverride() {
        if (!read(m_saved))
            return;
        if (!(m_saved[0].effective & (1u << CAP_DAC_OVERRIDE)))
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_lowered = write(lowered);
    }
    ~WithoutDacOverride() {
        if (m_lowered)
            write(m_saved);
    }
    WithoutDacOverride(const WithoutDacOverride&) = delete;
    WithoutDacOverride& operator=(const WithoutDacOverride&) = delete;

    // True when the capability was held and is now lowered.
    [[nodiscard]] bool lowered() const { return m_lowered; }

private:
    static bool read(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool write(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_valid = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (m_valid) {
            rlimit limit = m_saved;
            limit.rlim_cur = bytes;
            m_valid = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit() {
        if (m_valid)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    [[nodiscard]] bool isValid() const { return m_valid; }

private:
    rlimit m_saved{};
    bool m_valid = false;
    void (*m_oldHandler)(int) = nullptr;
};
