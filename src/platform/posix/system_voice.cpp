// The voice through Speech Dispatcher (libspeechd, opened when the voice is first used), language "es", with the
// module and voice the user's Speech Dispatcher chooses for Spanish.
#include <poll.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/shared_library.h"
#include "platform/speech/system_voice.h"
#include "platform/speech/threaded_voice.h"

namespace tavorin {
namespace {

// The functions of libspeechd the voice calls.
struct Speechd {
    decltype(&spd_get_default_address) get_default_address;
    decltype(&SPDConnectionAddress__free) free_address;
    decltype(&spd_open2) open;
    decltype(&spd_close) close;
    decltype(&spd_set_language) set_language;
    decltype(&spd_set_voice_rate) set_voice_rate;
    decltype(&spd_set_notification_on) set_notification_on;
    decltype(&spd_say) say;
    decltype(&spd_cancel) cancel;
};

std::optional<Speechd> load_speechd() {
    const SharedLibrary library("libspeechd.so.2");
    Speechd api{};
    const bool found = library.find(api.get_default_address, "spd_get_default_address") &&
                       library.find(api.free_address, "SPDConnectionAddress__free") &&
                       library.find(api.open, "spd_open2") && library.find(api.close, "spd_close") &&
                       library.find(api.set_language, "spd_set_language") &&
                       library.find(api.set_voice_rate, "spd_set_voice_rate") &&
                       library.find(api.set_notification_on, "spd_set_notification_on") &&
                       library.find(api.say, "spd_say") && library.find(api.cancel, "spd_cancel");
    if (!found) return std::nullopt;
    return api;
}

// libspeechd, loaded by the voice's thread at its first opening; none when it is not installed.
const Speechd* speechd() {
    static const std::optional<Speechd> api = load_speechd();
    return api ? &*api : nullptr;
}

// Speech Dispatcher's rate runs from -100 to 100; this is about 70 % of the normal speed of espeak-ng.
constexpr int slow_rate = -50;
// A service that does not answer the voice list within this many seconds is taken as having no voice.
constexpr int voice_list_timeout = 10;

// The id of the last message whose speech ended or was cancelled. The callbacks carry no pointer of the
// caller's; the program opens one connection at a time.
std::atomic<std::size_t> last_ended_message{0};

void on_speech_event(std::size_t message, std::size_t /*client*/, SPDNotificationType /*type*/) {
    std::size_t seen = last_ended_message.load();
    while (seen < message && !last_ended_message.compare_exchange_weak(seen, message)) {
    }
}

bool is_spanish(std::string_view language) {
    return language == "es" || language.starts_with("es-");
}

// Whether a line "249-name<TAB>language<TAB>variant" of a voice list names a Spanish voice.
bool lists_spanish_voice(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    const std::string_view rest = line.substr(tab + 1);
    return is_spanish(rest.substr(0, rest.find('\t')));
}

// A connection of its own to the service's socket, closed when it goes.
class SocketConnection {
public:
    explicit SocketConnection(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || path.size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const timeval limit{voice_list_timeout, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    bool send(std::string_view text) const {
        return connected_ && ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // The next line without its CR LF; none at the end of the stream or on an error.
    std::optional<std::string> line() {
        while (true) {
            const std::size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return line;
            }
            char chunk[65536];
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
    bool connected_ = false;
    std::string buffer_;
};

// Whether the output module the service picks for Spanish has a Spanish voice. libspeechd takes about seven
// seconds to read espeak-ng's list of thirteen thousand voices; read here, it takes the service's one second.
// None when the service could not be asked.
std::optional<bool> has_spanish_voice(const Speechd& spd) {
    char* error = nullptr;
    SPDConnectionAddress* address = spd.get_default_address(&error);
    std::free(error);
    if (address == nullptr) return std::nullopt;
    const bool on_socket = address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name != nullptr;
    const std::string path = on_socket ? address->unix_socket_name : "";
    spd.free_address(address);
    if (!on_socket) return true;  // a service on the network: its voices are taken on trust

    SocketConnection service(path);
    if (!service.send("SET SELF CLIENT_NAME tavorin:tavorin:voices\r\nSET SELF LANGUAGE es\r\n"
                      "LIST SYNTHESIS_VOICES\r\nQUIT\r\n")) {
        return std::nullopt;
    }
    while (const std::optional<std::string> line = service.line()) {
        if (line->starts_with("249-") && lists_spanish_voice(*line)) return true;
        if (line->starts_with("249 ")) return false;  // the end of the list
    }
    return std::nullopt;
}

class SpeechDispatcher final : public SpeechBackend {
public:
    ~SpeechDispatcher() override { close(); }

    // A service that was just ending for want of clients goes away under the first attempt; the second starts
    // a new one.
    bool open() override {
        reached_ = false;
        spd_ = speechd();
        if (spd_ == nullptr) return false;  // Speech Dispatcher's library is not installed: no service
        std::optional<bool> spanish;
        for (int attempt = 0; attempt < 2 && !spanish; ++attempt) spanish = open_once();
        reached_ = spanish.has_value();
        return spanish.value_or(false);
    }

    bool reached() const override { return reached_; }

    // The service itself, which libspeechd starts on the first connection: the program it runs (SPEECHD_CMD, or
    // Debian's speech-dispatcher).
    bool installed() const override {
        const char* command = std::getenv("SPEECHD_CMD");
        std::error_code error;
        return std::filesystem::exists(command && *command ? command : "/usr/bin/speech-dispatcher", error);
    }

    bool say(const std::string& text, SpeechRate rate) override {
        if (!alive()) return false;
        spd_->cancel(connection_);
        const int wanted = rate == SpeechRate::slow ? slow_rate : 0;
        if (wanted != rate_ && spd_->set_voice_rate(connection_, wanted) == 0) rate_ = wanted;
        const int message = spd_->say(connection_, SPD_MESSAGE, text.c_str());
        if (message < 0) return false;
        current_message_ = static_cast<std::size_t>(message);
        return true;
    }

    void cancel() override {
        if (alive()) spd_->cancel(connection_);
    }

    std::optional<bool> sounding() override {
        if (!alive()) return std::nullopt;
        return last_ended_message.load() < current_message_;
    }

    void close() override {
        if (connection_ == nullptr) return;
        spd_->close(connection_);
        connection_ = nullptr;
    }

private:
    // Whether the service has a Spanish voice; none when it could not be reached.
    std::optional<bool> open_once() {
        char* error = nullptr;
        // Speech Dispatcher starts itself when it is not running (autospawn), which takes about a second.
        connection_ = spd_->open("tavorin", "read-aloud", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        std::free(error);
        if (connection_ == nullptr) return std::nullopt;  // no service, and none could be started
        const std::optional<bool> spanish =
            spd_->set_language(connection_, "es") == 0 ? has_spanish_voice(*spd_) : std::nullopt;
        if (spanish != true) {
            close();
            return spanish;
        }
        last_ended_message = 0;
        current_message_ = 0;
        rate_ = 0;
        connection_->callback_end = on_speech_event;
        connection_->callback_cancel = on_speech_event;
        spd_->set_notification_on(connection_, SPD_END);
        spd_->set_notification_on(connection_, SPD_CANCEL);
        return true;
    }

    // A service that died closes its end of the socket; libspeechd would only notice at the next reply.
    bool alive() const {
        if (connection_ == nullptr) return false;
        pollfd socket{connection_->socket, POLLRDHUP, 0};
        return ::poll(&socket, 1, 0) == 0 || (socket.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) == 0;
    }

    const Speechd* spd_ = nullptr;
    SPDConnection* connection_ = nullptr;
    bool reached_ = false;  // whether the last open found a service, Spanish voice or not
    std::size_t current_message_ = 0;
    int rate_ = 0;
};

}  // namespace

std::unique_ptr<Voice> make_system_voice() {
    return std::make_unique<ThreadedVoice>(std::make_unique<SpeechDispatcher>(), SpeechService::speech_dispatcher);
}

}  // namespace tavorin
