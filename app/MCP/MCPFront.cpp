#include "app/MCP/MCPFront.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <deque>
#include <map>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "app/MCP/MCPAnswer.h"
#include "app/MCP/MemoryAfterBursts.h"
#include "core/MCP/MCPRequestReader.h"

namespace tarvi {

namespace {

// How long accepting waits, when no descriptor could be freed, before it tries again.
constexpr double descriptorWait = 0.25;
// The most bytes taken from a connection at a time.
constexpr std::size_t pieceSize = 1'048'576;
// Connections accepted in one turn of the loop, so that reading those already accepted keeps pace.
constexpr int acceptedATurn = 64;
// How long a connection is kept whatever it has sent: a client that connects and then sends needs
// a moment between the two, however many other connections come in meanwhile.
constexpr double youngest = 0.1;

// epoll's marks for the listener and the wake-up; connections count up from firstExchange.
constexpr std::uint64_t listenerMark = 0;
constexpr std::uint64_t wakeMark = 1;
constexpr std::uint64_t firstExchange = 2;

// Written to a client that waits for it before sending its body, and to one that has finished
// sending while its request waits long, to learn whether it is still there.
constexpr std::string_view interimAnswer = "HTTP/1.1 100 Continue\r\n\r\n";
// How often a client that has finished sending is written the interim answer while its close is
// heeded: a client may read one and close after, which only the next write tells.
constexpr double probeInterval = 0.5;

std::string systemText(int error) { return std::system_category().message(error); }

// The whole milliseconds epoll may wait until `at`, from `now`; at least 0.
int millisecondsUntil(double at, double now) {
    const double wait = std::ceil((at - now) * 1000);
    if (!(wait > 0)) return 0;
    return wait < INT_MAX ? static_cast<int>(wait) : INT_MAX;
}

}  // namespace

double MCPFront::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the door's thread owns: the descriptors and what each connection has sent.
class MCPFront::Door {
public:
    Door(MCPFront& front, Events events, Now now) : front_(front), events_(std::move(events)), now_(std::move(now)) {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (epoll_ < 0 || wake_ < 0) throw std::system_error(errno, std::system_category(), "MCP front");
        watch(wake_, wakeMark, EPOLLIN, EPOLL_CTL_ADD);
    }

    ~Door() {
        for (const auto& [exchange, connection] : connections_) ::close(connection.descriptor);
        if (listener_ >= 0) ::close(listener_);
        ::close(wake_);
        ::close(epoll_);
    }

    void wake() const {
        const std::uint64_t one = 1;
        static_cast<void>(::write(wake_, &one, sizeof one));
    }

    void run(const std::stop_token& stop) {
        std::vector<epoll_event> ready(256);
        while (!stop.stop_requested()) {
            const int count = ::epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), timeout());
            for (int i = 0; i < count; ++i) {
                const auto mark = ready[static_cast<std::size_t>(i)].data.u64;
                const auto what = ready[static_cast<std::size_t>(i)].events;
                if (mark == wakeMark)
                    carryOut();
                else if (mark == listenerMark)
                    acceptSome();
                else
                    handle(mark, what);
            }
            const double now = now_();
            sweep(now);
            probeDue(now);
            if (drainTo_ > drained_) reportDrained();
            if (trimAt_ && *trimAt_ <= now) trim();
            if (pausedUntil_ && *pausedUntil_ <= now) resumeAccepting();
            if (memory_.overAt(now) && events_.burstOver) events_.burstOver();
        }
    }

private:
    enum class Stage {
        // The request is still coming in.
        reading,
        // Handed on; waiting for its answer.
        served,
        // The answer is going out.
        writing,
        // A refusal went out before all the client sent: what more it sends is read and dropped
        // until it closes, as closing with bytes unread would reset the connection and could cost
        // it the answer. Held to the same bounds as a connection still sending.
        lingering,
    };
    struct Connection {
        int descriptor = -1;
        Stage stage = Stage::reading;
        MCPRequestReader reader;
        double accepted = 0;
        bool headChecked = false;
        // Whether the answer is a refusal sent before the request was whole.
        bool refusal = false;
        // Whether the client waited for the interim answer before its body and was written it.
        bool continued = false;
        // Served: whether a close by the client is to be told of, whether it has finished sending,
        // and whether it may be written interim answers to see if it is still there.
        bool heedClose = false;
        bool finished = false;
        bool takesInterimAnswers = true;
        // Interim answers, then the answer; `sent` of them have gone out.
        std::string out;
        std::size_t sent = 0;
    };

    void watch(int descriptor, std::uint64_t mark, std::uint32_t events, int operation) const {
        epoll_event event{};
        event.events = events;
        event.data.u64 = mark;
        ::epoll_ctl(epoll_, operation, descriptor, &event);
    }

    int timeout() const {
        std::optional<double> next = memory_.due();
        const auto earliest = [&next](double at) { next = next ? std::min(*next, at) : at; };
        if (const auto first = firstSending()) earliest(first->second.accepted + patience);
        if (pausedUntil_) earliest(*pausedUntil_);
        if (trimAt_) earliest(*trimAt_);
        for (const auto& [exchange, at] : probes_) earliest(at);
        return next ? millisecondsUntil(*next, now_()) : -1;
    }

    // Whether the client may still be sending: its time and bytes are bounded.
    static bool sending(const Connection& connection) {
        return connection.stage == Stage::reading || connection.stage == Stage::lingering;
    }

    // The connection still sending that was accepted first, dropping marks of those that moved on.
    const std::pair<const std::uint64_t, Connection>* firstSending() const {
        while (!arrivals_.empty()) {
            const auto found = connections_.find(arrivals_.front());
            if (found != connections_.end() && sending(found->second)) return &*found;
            arrivals_.pop_front();
        }
        return nullptr;
    }

    void carryOut() {
        std::uint64_t drained = 0;
        static_cast<void>(::read(wake_, &drained, sizeof drained));
        std::vector<Command> commands;
        {
            const std::lock_guard lock(front_.mutex_);
            commands.swap(front_.commands_);
        }
        for (auto& command : commands) {
            switch (command.kind) {
            case Command::Kind::listen:
                closeListener();
                listener_ = command.descriptor;
                token_ = std::move(command.text);
                watch(listener_, listenerMark, EPOLLIN, EPOLL_CTL_ADD);
                break;
            case Command::Kind::stopListening: closeListener(); break;
            case Command::Kind::answer: answer(command.exchange, std::move(command.text)); break;
            case Command::Kind::drop: closeUnanswered(command.exchange); break;
            case Command::Kind::heedClose: heedClose(command.exchange); break;
            case Command::Kind::drain: drainTo_ = std::max(drainTo_, command.exchange); break;
            }
        }
        {
            const std::lock_guard lock(front_.mutex_);
            front_.done_ += commands.size();
        }
        front_.doneChanged_.notify_all();
    }

    void closeListener() {
        if (listener_ < 0) return;
        ::close(listener_);
        listener_ = -1;
        pausedUntil_.reset();
    }

    void acceptSome() {
        for (int i = 0; i < acceptedATurn && listener_ >= 0 && !pausedUntil_; ++i) {
            const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (descriptor < 0) {
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    outOfDescriptors();
                else if (errno == ECONNABORTED || errno == EINTR || errno == EPROTO)
                    continue;
                return;
            }
            const double now = now_();
            memory_.noteConnection(now);
            const std::uint64_t exchange = next_++;
            Connection& connection = connections_[exchange];
            connection.descriptor = descriptor;
            connection.accepted = now;
            arrivals_.push_back(exchange);
            ++front_.waiting_;
            watch(descriptor, exchange, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
            // The request usually came with the connection: no turn of the loop is spent waiting.
            read(exchange, connection);
            trim();
        }
    }

    void outOfDescriptors() {
        if (closeLeastUseful()) return;
        watch(listener_, listenerMark, 0, EPOLL_CTL_MOD);
        pausedUntil_ = now_() + descriptorWait;
    }

    void resumeAccepting() {
        pausedUntil_.reset();
        if (listener_ >= 0) watch(listener_, listenerMark, EPOLLIN, EPOLL_CTL_MOD);
    }

    void handle(std::uint64_t exchange, std::uint32_t what) {
        const auto found = connections_.find(exchange);
        if (found == connections_.end()) return;
        Connection& connection = found->second;
        switch (connection.stage) {
        case Stage::reading:
            read(exchange, connection);
            trim();
            break;
        case Stage::served:
            // Nothing more is read once the request is whole. A client that has finished sending
            // (a half-close, or a close that cannot be told from one) still gets its answer; only a
            // reset or an error says it has gone.
            if (what & (EPOLLERR | EPOLLHUP)) {
                leave(exchange);
            } else {
                if (what & EPOLLRDHUP) connection.finished = true;
                watch(connection.descriptor, exchange, 0, EPOLL_CTL_MOD);
                probe(exchange, connection);
            }
            break;
        case Stage::writing:
            if (what & (EPOLLERR | EPOLLHUP))
                close(exchange);
            else
                flush(exchange, connection);
            break;
        case Stage::lingering: drop(exchange, connection); break;
        }
    }

    // Takes what the connection has sent; answers or hands on its request once it can.
    void read(std::uint64_t exchange, Connection& connection) {
        for (;;) {
            // Nothing more now; or the client stopped sending, or failed, before its request was
            // whole, and the connection is closed.
            const std::size_t got = receive(exchange, connection);
            if (got == 0) return;
            auto request = connection.reader.add(std::span(piece_.data(), got));
            const auto& head = connection.reader.head();
            if (head && !connection.headChecked) {
                connection.headChecked = true;
                if (!MCPServer::allowed(head->headers, token_)) {
                    reply(exchange, connection, MCPAnswer::forbidden());
                    return;
                }
            }
            if (const auto& refused = connection.reader.refused()) {
                // A head that has not ended within the bound of a whole request never will: the
                // client is cut off at once, rather than read for as long as it sends.
                if (!head) {
                    close(exchange);
                    return;
                }
                reply(exchange, connection,
                      *refused == MCPRequestReader::Refusal::tooLarge ? MCPAnswer::payloadTooLarge()
                                                                      : MCPAnswer::unframed());
                return;
            }
            if (request) {
                leaveReading(connection, Stage::served);
                connection.takesInterimAnswers = request->takesInterimAnswers;
                watch(connection.descriptor, exchange, EPOLLRDHUP, EPOLL_CTL_MOD);
                events_.received(exchange, std::move(*request));
                return;
            }
            // The head has passed: a client waiting to be told so sends its body once it is.
            if (head && !connection.continued && MCPServer::expectsContinue(*head)) {
                connection.continued = true;
                if (!writeInterim(exchange, connection)) return;
            }
        }
    }

    void leaveReading(Connection& connection, Stage stage) {
        if (connection.stage == Stage::reading) --front_.waiting_;
        connection.stage = stage;
    }

    // The connection of a request handed on, still waiting for its answer; nothing when it is gone.
    Connection* served(std::uint64_t exchange) {
        const auto found = connections_.find(exchange);
        return found == connections_.end() || found->second.stage != Stage::served ? nullptr : &found->second;
    }

    void answer(std::uint64_t exchange, std::string bytes) {
        Connection* connection = served(exchange);
        if (!connection) return;
        // After what an interim answer left unsent, if anything.
        connection->out += bytes;
        startWriting(exchange, *connection);
    }

    void closeUnanswered(std::uint64_t exchange) {
        if (served(exchange)) close(exchange);
    }

    void heedClose(std::uint64_t exchange) {
        Connection* connection = served(exchange);
        if (!connection) return;
        connection->heedClose = true;
        probe(exchange, *connection);
    }

    // The client of a request handed on has gone: told, and its connection closed.
    void leave(std::uint64_t exchange) {
        if (events_.gone) events_.gone(exchange);
        close(exchange);
    }

    // Starts writing the interim answer, every probeInterval, to a client that finished sending
    // while its close is heeded: a closed end answers it with a reset, which ends the exchange
    // through handle(). A client that cannot take interim answers is not written one: its close
    // is seen at its answer.
    void probe(std::uint64_t exchange, Connection& connection) {
        if (!connection.heedClose || !connection.finished || !connection.takesInterimAnswers ||
            probes_.contains(exchange))
            return;
        probes_[exchange] = now_() + probeInterval;
        writeInterim(exchange, connection);
    }

    // Writes the interim answer to the connections whose time for the next one has come.
    void probeDue(double now) {
        std::vector<std::uint64_t> due;
        for (auto next = probes_.begin(); next != probes_.end();) {
            // Answered meanwhile: its answer tells the rest.
            if (!served(next->first)) {
                next = probes_.erase(next);
                continue;
            }
            if (next->second <= now) {
                next->second = now + probeInterval;
                due.push_back(next->first);
            }
            ++next;
        }
        for (const auto exchange : due)
            if (Connection* connection = served(exchange)) writeInterim(exchange, *connection);
    }

    // Writes an interim answer ahead of the answer, or what the socket did not take of the last
    // one, so that a client that reads nothing holds no growing queue; false when the connection
    // failed, and is then closed (told of as gone once its request was handed on).
    bool writeInterim(std::uint64_t exchange, Connection& connection) {
        connection.out.erase(0, connection.sent);
        connection.sent = 0;
        if (connection.out.empty()) connection.out = interimAnswer;
        ssize_t put = -1;
        do {
            put = ::send(connection.descriptor, connection.out.data(), connection.out.size(), MSG_NOSIGNAL);
        } while (put < 0 && errno == EINTR);
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (connection.stage == Stage::served)
                leave(exchange);
            else
                close(exchange);
            return false;
        }
        if (put > 0) connection.sent = static_cast<std::size_t>(put);
        return true;
    }

    void reply(std::uint64_t exchange, Connection& connection, const MCPAnswer& answer) {
        connection.refusal = true;
        // After what an interim answer left unsent, if anything.
        connection.out += answer.bytes();
        startWriting(exchange, connection);
    }

    void startWriting(std::uint64_t exchange, Connection& connection) {
        leaveReading(connection, Stage::writing);
        flush(exchange, connection);
        const auto found = connections_.find(exchange);
        if (found != connections_.end() && found->second.stage == Stage::writing)
            watch(connection.descriptor, exchange, EPOLLOUT, EPOLL_CTL_MOD);
    }

    // Writes what the socket takes; once all is out, the connection ends.
    void flush(std::uint64_t exchange, Connection& connection) {
        while (connection.sent < connection.out.size()) {
            const ssize_t put = ::send(connection.descriptor, connection.out.data() + connection.sent,
                                       connection.out.size() - connection.sent, MSG_NOSIGNAL);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (put < 0) {
                close(exchange);
                return;
            }
            connection.sent += static_cast<std::size_t>(put);
        }
        ::shutdown(connection.descriptor, SHUT_WR);
        if (!connection.refusal) {
            close(exchange);
            return;
        }
        connection.stage = Stage::lingering;
        watch(connection.descriptor, exchange, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
        drop(exchange, connection);
    }

    // Reads and forgets what a lingering client sends; closes once it has closed.
    void drop(std::uint64_t exchange, Connection& connection) {
        while (receive(exchange, connection) > 0) {
        }
    }

    // Reads one piece of what the client sent into piece_ and gives its length: 0 when nothing
    // more waits now, or when the client closed or failed, and then the connection is closed.
    std::size_t receive(std::uint64_t exchange, Connection& connection) {
        for (;;) {
            const ssize_t got = ::recv(connection.descriptor, piece_.data(), piece_.size(), 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
            if (got <= 0) {
                close(exchange);
                return 0;
            }
            return static_cast<std::size_t>(got);
        }
    }

    void close(std::uint64_t exchange) {
        const auto found = connections_.find(exchange);
        if (found == connections_.end()) return;
        leaveReading(found->second, Stage::writing);
        ::close(found->second.descriptor);
        connections_.erase(found);
        probes_.erase(exchange);
        // Its descriptor is free again.
        if (pausedUntil_) resumeAccepting();
    }

    // Closes connections still sending while there are too many or they hold too much; when all
    // that could go are too young yet, tries again once the first of them is old enough.
    void trim() {
        trimAt_.reset();
        for (;;) {
            std::size_t count = 0;
            std::size_t bytes = 0;
            for (const auto& [exchange, connection] : connections_) {
                if (!sending(connection)) continue;
                ++count;
                bytes += connection.reader.held();
            }
            if (count <= most && bytes <= mostBytes) return;
            if (!closeLeastUseful()) {
                if (const auto* first = firstSending()) trimAt_ = first->second.accepted + youngest;
                return;
            }
        }
    }

    // Closes one connection still sending and no younger than `youngest`: one that has sent
    // nothing useful (no head that passed, or a refusal already given) before one sending the
    // body of a request, and of those the first accepted (the lowest exchange). False when none
    // may go.
    bool closeLeastUseful() {
        const double now = now_();
        std::optional<std::pair<bool, std::uint64_t>> least;
        for (const auto& [exchange, connection] : connections_) {
            if (!sending(connection) || connection.accepted + youngest > now) continue;
            const bool useful = connection.stage == Stage::reading && connection.headChecked;
            if (!least || std::pair(useful, exchange) < *least) least.emplace(useful, exchange);
        }
        if (!least) return false;
        close(least->second);
        return true;
    }

    // Tells drain() that no answer is still going out, once none is.
    void reportDrained() {
        for (const auto& [exchange, connection] : connections_)
            if (connection.stage == Stage::writing) return;
        drained_ = drainTo_;
        {
            const std::lock_guard lock(front_.mutex_);
            front_.drained_ = drained_;
        }
        front_.doneChanged_.notify_all();
    }

    // Closes the connections whose time to send their request is up.
    void sweep(double now) {
        while (const auto* first = firstSending()) {
            if (first->second.accepted + patience > now) return;
            close(first->first);
        }
    }

    MCPFront& front_;
    Events events_;
    Now now_;
    int epoll_ = -1;
    int wake_ = -1;
    int listener_ = -1;
    std::string token_;
    std::unordered_map<std::uint64_t, Connection> connections_;
    // Connections in the order they were accepted; some may have moved on or closed.
    mutable std::deque<std::uint64_t> arrivals_;
    std::uint64_t next_ = firstExchange;
    std::vector<std::uint8_t> piece_ = std::vector<std::uint8_t>(pieceSize);
    MemoryAfterBursts memory_;
    // Set while accepting waits for a descriptor to come free.
    std::optional<double> pausedUntil_;
    // Set while more connections are still sending than the bounds allow, all of them too young
    // to close: when the first becomes old enough.
    std::optional<double> trimAt_;
    // When each client that finished sending, and whose close is heeded, is next written the
    // interim answer.
    std::map<std::uint64_t, double> probes_;
    // The newest drain() asked for, and the newest told that all answers are out.
    std::uint64_t drainTo_ = 0;
    std::uint64_t drained_ = 0;
};

MCPFront::MCPFront(Events events, Now now)
    : door_(std::make_unique<Door>(*this, std::move(events), std::move(now))),
      thread_([this](const std::stop_token& stop) { door_->run(stop); }) {}

MCPFront::~MCPFront() {
    thread_.request_stop();
    door_->wake();
    thread_.join();
}

std::optional<std::string> MCPFront::listen(std::uint16_t port, std::string token,
                                            const std::function<void()>& beforeAccepting) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return systemText(errno);
    const int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const auto failed = [descriptor] {
        const int error = errno;
        ::close(descriptor);
        return systemText(error);
    };
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return failed();
    // The port is ours, but no connection is taken before the caller is ready for it.
    port_ = ntohs(address.sin_port);
    if (beforeAccepting) {
        try {
            beforeAccepting();
        } catch (...) {
            port_ = 0;
            ::close(descriptor);
            throw;
        }
    }
    if (::listen(descriptor, acceptQueue) != 0) {
        port_ = 0;
        return failed();
    }
    send({.kind = Command::Kind::listen, .descriptor = descriptor, .text = std::move(token)});
    return std::nullopt;
}

void MCPFront::stopListening() {
    port_ = 0;
    send({.kind = Command::Kind::stopListening});
    // The port is free for a new listener once the door has closed it.
    std::unique_lock lock(mutex_);
    const std::uint64_t mine = sent_;
    doneChanged_.wait(lock, [&] { return done_ >= mine; });
}

void MCPFront::answer(std::uint64_t exchange, std::string bytes) {
    send({.kind = Command::Kind::answer, .text = std::move(bytes), .exchange = exchange});
}

void MCPFront::drop(std::uint64_t exchange) { send({.kind = Command::Kind::drop, .exchange = exchange}); }

void MCPFront::heedClose(std::uint64_t exchange) { send({.kind = Command::Kind::heedClose, .exchange = exchange}); }

void MCPFront::drain(double seconds) {
    std::uint64_t mine = 0;
    {
        const std::lock_guard lock(mutex_);
        mine = ++drainsAsked_;
    }
    send({.kind = Command::Kind::drain, .exchange = mine});
    std::unique_lock lock(mutex_);
    doneChanged_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return drained_ >= mine; });
}

void MCPFront::send(Command command) {
    {
        const std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
        ++sent_;
    }
    door_->wake();
}

}  // namespace tarvi
