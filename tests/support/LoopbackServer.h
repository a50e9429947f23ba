#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvi {

// A small HTTP server on 127.0.0.1 at a port of the system's choosing, for tests that talk to a
// web service. One thread answers connections one after another, each with the next canned
// reply (the last one repeats), and records what was asked. It stops with the value.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Never answers: the connection stays open until the client gives up or the server stops.
        bool hold = false;
        // Answered only once `release()` is called, so that a test can act while the request is
        // on its way.
        bool untilReleased = false;
    };
    struct Request {
        std::string method;
        std::string target;
        // Names in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
    };

    explicit LoopbackServer(std::vector<Reply> replies);
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string address() const;
    // The requests read so far, in arrival order.
    std::vector<Request> requests() const;
    // Lets the replies kept `untilReleased` go.
    void release();

private:
    void serve();
    void answer(int connection);

    std::vector<Reply> replies_;
    std::size_t next_ = 0;
    int listener_ = -1;
    int stopSignal_ = -1;
    int releaseSignal_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace tarvi
