/*
 * Carries the call to the front over an abstract Unix socket, where the connection itself is the
 * whole message and no bytes are sent. Both sides build the same address from the holder's process
 * id. Connections queue from `listen` on, and the thread started by `answer_with` takes them one
 * by one. The destructor wakes that thread through a pipe and joins it.
 */
#include "platform/front_call.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace tavorin {
namespace {

// An abstract socket (Linux): no file to leave behind, and gone with its process however it ends.
socklen_t front_address(os::ProcessId process, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string name = "tavorin-front-" + std::to_string(process);
    std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] == 0: abstract
    // Abstract names are compared over their exact length, so no terminator is counted: for
    // process 1234 it is 2 for the family, 1 for the zero byte and 18 for the name, 21 in all.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Another user's process may reach the socket too; it is let in and shown the door.
bool same_user(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel records these credentials at connect, so they hold even if the caller has already
    // closed its end.
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

class SocketCalls final : public FrontCalls {
public:
    explicit SocketCalls(int listening) : listening_(listening) {}

    ~SocketCalls() override {
        if (thread_.joinable()) {
            const char stop = 0;
            while (::write(stop_[1], &stop, 1) < 0 && errno == EINTR) {
            }
            thread_.join();
        }
        // Closed only after the join, since the thread polls these descriptors; the pipe's stay -1
        // if it was never made.
        for (const int fd : {stop_[0], stop_[1], listening_}) {
            if (fd >= 0) ::close(fd);
        }
    }

    void answer_with(std::function<void()> answer) override {
        // Only the first successful call counts; a later one leaves the running thread and its
        // answer in place.
        if (thread_.joinable() || ::pipe2(stop_, O_CLOEXEC) != 0) return;
        thread_ = std::thread([this, answer = std::move(answer)] { take_calls(answer); });
    }

private:
    // Asleep in poll until a call or the stop comes: nothing runs at rest.
    void take_calls(const std::function<void()>& answer) {
        for (;;) {
            pollfd waits[2] = {{listening_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // The stop is looked at before the socket, so calls still queued at shutdown go
            // unanswered.
            if (waits[1].revents != 0) return;
            const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            const bool ours = same_user(connection);
            ::close(connection);
            if (ours) answer();
        }
    }

    int listening_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<FrontCalls> FrontCalls::listen() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    sockaddr_un address;
    const socklen_t size = front_address(os::current_process(), address);
    // The backlog of 8 holds calls made before the thread starts.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<SocketCalls>(fd);
}

bool call_to_front(os::ProcessId holder) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    const socklen_t size = front_address(holder, address);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    // Connecting succeeds once the call is queued, so true means asked, not yet answered.
    return result == 0;
}

}  // namespace tavorin
