#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/MCP/MCPServer.h"

namespace tarvi {

// The MCP host's front door: a thread of its own that accepts the host's connections on the
// loopback interface, reads each one's request and hands on only the token holder's, whole, once.
// Any local program can reach the port, and can open connections far faster than the main thread
// could make, read and delete a socket object for each; so the door works beside it, on plain
// descriptors with one epoll, and a flood costs the window's thread nothing:
// - a request is refused ("403 Forbidden") from its head when the head lacks the token, before its
//   body is awaited, and a client that waits to be told to send its body ("Expect: 100-continue")
//   is written "HTTP/1.1 100 Continue" once its head has passed; one that can never become whole is answered "413 Payload Too Large" or
//   "400 Bad Request" from its head too, and one whose head does not end within the bound of a
//   whole request is cut off without an answer;
// - a connection still sending its request costs a descriptor and the bytes it sent, in one table
//   with one deadline: at most `most` such connections holding at most `mostBytes` between them
//   (beyond either, those that have sent nothing useful go first, oldest first, then those sending
//   a body, oldest first; never one accepted less than a tenth of a second ago, as a client may
//   connect first and send after), none for longer than `patience` seconds after it was accepted
//   (then it is closed unanswered);
// - out of descriptors, one such connection is closed by the same rule to make room, or accepting
//   waits for a connection to close, or a short while.
// A request handed on stays open until answer() gives its answer, also when its client has finished
// sending (a half-close, which TCP does not tell from a close); a client whose connection is reset
// before then is told of through `gone`, and so is one that closed it, once heedClose() asks for
// that. Answers go out whole and the connection closes.
// Thread safety: every public member may be called from any thread, several at once, and answer()
// from the events too; stopListening() and the destructor never from the door's own thread. The
// events are called on the door's thread.
class MCPFront {
public:
    static constexpr std::size_t most = 64;
    // Eight requests of the largest size.
    static constexpr std::size_t mostBytes = 32 * 1'048'576;
    // How long a client may take to send its whole request.
    static constexpr double patience = 30;
    // How many connections the system may hold for the door to accept (it caps this at its own
    // limit, net.core.somaxconn): a short queue overflows in a flood, and the system then drops the
    // token holder's connection along with the rest.
    static constexpr int acceptQueue = 4096;

    struct Events {
        // A whole request that carries the token; `exchange` names it for answer().
        std::function<void(std::uint64_t exchange, MCPRequest request)> received;
        // The connection of a request handed on was reset, or failed, before the answer.
        std::function<void(std::uint64_t exchange)> gone;
        // A burst of connections is over: the memory it took may go back to the system.
        std::function<void()> burstOver;
    };
    // Seconds on a steady clock; called on the door's thread.
    using Now = std::function<double()>;

    explicit MCPFront(Events events, Now now = steadySeconds);
    // Stops the thread; connections still open close unanswered.
    ~MCPFront();
    MCPFront(const MCPFront&) = delete;
    MCPFront& operator=(const MCPFront&) = delete;

    // Listens on 127.0.0.1 at the port (0: one the system picks), serving requests that carry
    // "Authorization: Bearer <token>"; gives the system's description of the failure when it cannot.
    // `beforeAccepting` runs once the port is taken (port() gives it) and before any connection is
    // accepted on it; what it throws is passed on, and nothing listens.
    std::optional<std::string> listen(std::uint16_t port, std::string token,
                                      const std::function<void()>& beforeAccepting = {});
    // Stops accepting once it returns; connections already accepted finish their exchange.
    void stopListening();
    // The port listened on, 0 while not listening.
    std::uint16_t port() const { return port_; }

    // Writes the answer to a request handed on, then closes its connection; nothing when the
    // client is gone.
    void answer(std::uint64_t exchange, std::string bytes);
    // Closes the connection of a request handed on without an answer.
    void drop(std::uint64_t exchange);
    // The request handed on may wait long for its answer: a client that closes its connection
    // meanwhile is told of through `gone` too. Only a write tells a closed connection from a
    // half-closed one (the closed end answers it with a reset), so a client that has finished
    // sending is written an interim "HTTP/1.1 100 Continue", which HTTP/1.1 clients skip, before
    // its answer, and again every half second, as it may read one and close after. A client that
    // named HTTP/1.0 takes no interim answer: only its reset is seen before its answer.
    void heedClose(std::uint64_t exchange);
    // Waits until every answer given has gone out whole, at most `seconds`: the answers are
    // written on the door's thread, and what is unsent when the process's descriptors close is
    // lost.
    void drain(double seconds);
    // Connections whose request is still coming in.
    std::size_t waiting() const { return waiting_; }

    static double steadySeconds();

private:
    class Door;
    struct Command {
        enum class Kind { listen, stopListening, answer, drop, heedClose, drain } kind;
        int descriptor = -1;
        std::string text;
        std::uint64_t exchange = 0;
    };

    // Queues the command for the door and wakes it.
    void send(Command command);

    std::unique_ptr<Door> door_;
    std::mutex mutex_;
    std::vector<Command> commands_;
    // Commands the door has carried out, so that stopListening() can wait for its own.
    std::uint64_t sent_ = 0;
    std::uint64_t done_ = 0;
    // drain() calls made, and the newest whose answers were all out.
    std::uint64_t drainsAsked_ = 0;
    std::uint64_t drained_ = 0;
    std::condition_variable doneChanged_;
    std::atomic<std::uint16_t> port_{0};
    std::atomic<std::size_t> waiting_{0};
    std::jthread thread_;
};

}  // namespace tarvi
