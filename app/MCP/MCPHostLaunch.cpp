#include <algorithm>
#include <coroutine>

#include "app/MCP/MCPHost.h"

namespace tarvi {

// Suspends a call while the launch's projects are opening, until they have opened or launchWait
// has passed.
class MCPHost::LaunchWait {
public:
    explicit LaunchWait(MCPHost& host) : host_(host) {}
    bool await_ready() const noexcept { return !host_.launchOpening_; }
    void await_suspend(std::coroutine_handle<> waiting) {
        host_.launchWaiters_.push_back(LaunchWaiter{
            .waiting = waiting,
            .deadline = host_.clock_.after(launchWait, [host = &host_, waiting] { host->endLaunchWait(waiting); }),
        });
    }
    void await_resume() const noexcept {}

private:
    MCPHost& host_;
};

QCoro::Task<> MCPHost::waitForLaunch() { co_await LaunchWait(*this); }

void MCPHost::setLaunchOpening(bool opening) {
    launchOpening_ = opening;
    if (opening) return;
    // Taken first: a resumed call may end anything, this host's list included.
    std::list<LaunchWaiter> waiters = std::move(launchWaiters_);
    launchWaiters_.clear();
    for (LaunchWaiter& each : waiters) {
        each.deadline.cancel();
        each.waiting.resume();
    }
}

void MCPHost::endLaunchWait(std::coroutine_handle<> waiting) {
    const auto found = std::find_if(launchWaiters_.begin(), launchWaiters_.end(),
                                    [waiting](const LaunchWaiter& each) { return each.waiting == waiting; });
    if (found == launchWaiters_.end()) return;
    launchWaiters_.erase(found);
    waiting.resume();
}

}  // namespace tarvi
