/*
 * Serves canned HTTP replies from one thread. The constructor opens the listener and two eventfds
 * and then starts serve, which accepts a connection, lets answer read one request and reply, and
 * closes it. The waits also watch the stop eventfd, so the destructor can end the thread wherever
 * it is waiting. The mutex guards the recorded requests, which the test reads from its own thread.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace tarvi {

namespace {

// No single wait of the server lasts longer, so a silent client cannot keep it forever.
constexpr int waitLimitMs = 10000;

// Waits until fd has data or the server is told to stop; false for a stop, a time-out or a
// hang-up without data.
bool readable(int fd, int stopSignal) {
    pollfd entries[2] = {{fd, POLLIN, 0}, {stopSignal, POLLIN, 0}};
    if (::poll(entries, 2, waitLimitMs) <= 0) return false;
    // A stop wins even when data is waiting as well.
    return entries[1].revents == 0 && entries[0].revents != 0;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

void sendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // One call may take only part of the text, hence the loop. Without MSG_NOSIGNAL, a client
        // that has hung up would end the test process with SIGPIPE.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer(std::vector<Reply> replies) : replies_(std::move(replies)) {
    // answer picks a reply by size() - 1, which would wrap around for an empty list.
    if (replies_.empty()) throw std::invalid_argument("a loopback server needs at least one reply");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    stopSignal_ = ::eventfd(0, EFD_CLOEXEC);
    releaseSignal_ = ::eventfd(0, EFD_CLOEXEC);
    // The port stays zero, so bind picks a free one, and getsockname reads it back into this
    // address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || stopSignal_ < 0 || releaseSignal_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run after a throw here, so whatever was opened is closed first.
        if (listener_ >= 0) ::close(listener_);
        if (stopSignal_ >= 0) ::close(stopSignal_);
        if (releaseSignal_ >= 0) ::close(releaseSignal_);
        throw std::runtime_error("cannot open a loopback server");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because serve uses the descriptors at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    const std::uint64_t one = 1;
    // Nothing reads this eventfd, so it stays readable and one write stops every later wait too.
    [[maybe_unused]] const auto ignored = ::write(stopSignal_, &one, sizeof one);
    // The thread must be done before the descriptors it polls are closed.
    thread_.join();
    ::close(listener_);
    ::close(stopSignal_);
    ::close(releaseSignal_);
}

void LoopbackServer::release() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = ::write(releaseSignal_, &one, sizeof one);
}

std::string LoopbackServer::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::serve() {
    for (;;) {
        pollfd entries[2] = {{listener_, POLLIN, 0}, {stopSignal_, POLLIN, 0}};
        // No time limit here: an idle server sleeps until a client or the stop comes.
        if (::poll(entries, 2, -1) < 0 || entries[1].revents != 0) return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void LoopbackServer::answer(int connection) {
    std::string received;
    char buffer[65536];
    auto readMore = [&] {
        if (!readable(connection, stopSignal_)) return false;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        // Zero means that the client has closed its side, and ends the reading as an error does.
        if (n <= 0) return false;
        received.append(buffer, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t headEnd;
    // The head may arrive in pieces, so the search is repeated after each read. A client that
    // leaves before the blank line is neither recorded nor answered.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore()) return;
    }
    Request request;
    std::size_t lineEnd = received.find("\r\n");
    const std::string requestLine = received.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /v1 HTTP/1.1" the spaces are at 3 and 7, so the target is the 3 characters from
    // index 4.
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // lineEnd is the end of the line last read. The last header ends at headEnd, where the blank
    // line begins, so a request without headers skips the loop.
    while (lineEnd < headEnd) {
        const auto start = lineEnd + 2;
        lineEnd = received.find("\r\n", start);
        const std::string line = received.substr(start, lineEnd - start);
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const auto valueStart = line.find_first_not_of(' ', colon + 1);
        request.headers[lowered(line.substr(0, colon))] =
            valueStart == std::string::npos ? std::string() : line.substr(valueStart);
    }
    const auto length = request.headers.find("content-length");
    const std::size_t bodySize = length == request.headers.end() ? 0 : std::stoull(length->second);
    // The 4 is the blank-line mark after the head. Part of the body may have come with the head,
    // so only the rest is waited for.
    while (received.size() - headEnd - 4 < bodySize) {
        if (!readMore()) return;
    }
    request.body = received.substr(headEnd + 4, bodySize);
    Reply reply;
    {
        const std::lock_guard lock(mutex_);
        // Recorded before any reply goes out, so a client that has its answer finds its request in
        // requests().
        requests_.push_back(std::move(request));
        // With two replies, the requests get numbers 0, 1, 1 and so on.
        reply = replies_[std::min(next_, replies_.size() - 1)];
        ++next_;
    }
    // A client that stays silent is dropped once a single wait reaches its limit.
    if (reply.hold) {
        // Until the client hangs up or the server stops.
        while (readMore()) {
        }
        return;
    }
    if (reply.untilReleased) {
        // A release made before the request arrives still counts, as the eventfd keeps it. Without
        // one within the wait limit, the connection closes unanswered.
        if (!readable(releaseSignal_, stopSignal_)) return;
        std::uint64_t released = 0;
        // Reading resets the counter to zero, so several releases made before this point let only
        // one reply go.
        [[maybe_unused]] const auto ignored = ::read(releaseSignal_, &released, sizeof released);
    }
    // The length is in bytes, and the close header matches serve, which takes one request per
    // connection.
    sendAll(connection, "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) +
                            "\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
}

}  // namespace tarvi
