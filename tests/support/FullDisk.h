#pragma once
#include <sys/resource.h>

#include <csignal>

namespace testing_support {

// A disk that fills and frees on the test's word, by the process's file-size limit: while full,
// every write past the first byte of a file fails (with the signal it raises ignored), as on a
// disk with no space left. The limit and the signal's handling come back when it goes.
class FullDisk {
  public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void Fill() {
        rlimit none = saved_;
        none.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    void Free() { setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace testing_support
