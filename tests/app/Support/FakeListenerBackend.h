#pragma once

#include <memory>
#include <set>
#include <vector>

#include "app/Window/Library/ListenerBackend.h"

namespace tarvi {

// Previews the test moves by hand. Files named in `unplayable` cannot be opened. What was asked
// is kept; each preview tells through its state whether it still lives.
class FakeListenerBackend final : public ListenerBackend {
public:
    struct State {
        Path file;
        double from = 0;
        float volume = 0;
        double time = 0;
        bool playing = true;
        bool alive = true;
        int feeds = 0;
    };

    std::set<Path> unplayable;
    std::vector<std::shared_ptr<State>> started;

    std::unique_ptr<Preview> play(const Path& file, double from, float volume) override {
        if (unplayable.contains(file)) return nullptr;
        auto state = std::make_shared<State>(State{.file = file, .from = from, .volume = volume, .time = from});
        started.push_back(state);
        return std::make_unique<FakePreview>(state);
    }

private:
    class FakePreview final : public Preview {
    public:
        explicit FakePreview(std::shared_ptr<State> state) : state_(std::move(state)) {}
        ~FakePreview() override { state_->alive = false; }
        void feed() override { ++state_->feeds; }
        bool playing() const override { return state_->playing; }
        double time() const override { return state_->time; }

    private:
        std::shared_ptr<State> state_;
    };
};

}  // namespace tarvi
