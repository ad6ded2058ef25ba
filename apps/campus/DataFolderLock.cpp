#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace campus {

namespace {

// The process id the holder wrote, as text; empty when it has not written it yet.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // O_NOFOLLOW: the lock file is ours; a link planted there must not make us write elsewhere.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        throw std::runtime_error("cannot lock the data folder " + folder.string() + ": " + file.string() +
                                 ": " + std::strerror(errno));
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd_);
        ::close(fd_);
        fd_ = -1;
        if (error != EWOULDBLOCK) {
            throw std::runtime_error("cannot lock the data folder " + folder.string() + ": " +
                                     std::strerror(error));
        }
        throw std::runtime_error("the data folder " + folder.string() + " is in use by another game (" +
                                 (holder.empty() ? std::string("process unknown") : "process " + holder) +
                                 "); close that game first, or play with another --data-dir");
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The process id is only for the message of a second game: a failure to write it is harmless.
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

}  // namespace campus
