/*
 * Puts a buffer of its own between an output stream and the buffer the stream had, so that what is
 * written is gathered, escaped and only then passed on. Single characters and blocks both end in
 * xsputn, where a line feed empties the store, as a flush does through sync.
 */
#include "app/App/TerminalOutput.h"

#include <mutex>
#include <streambuf>
#include <string>

#include "platform/text/TerminalText.h"

namespace tarvi {

// Gathers bytes until a line feed or a flush comes, then hands them on escaped.
class TerminalOutput::Buffer final : public std::streambuf {
public:
    explicit Buffer(std::streambuf* target) : target_(target) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        const std::scoped_lock lock(mutex_);
        pending_.append(bytes, static_cast<std::size_t>(count));
        // Everything gathered goes out, also what follows the line feed: "a\nb" leaves as a whole.
        if (pending_.find('\n') != std::string::npos) handOn();
        return count;
    }

    int sync() override {
        const std::scoped_lock lock(mutex_);
        handOn();
        return target_->pubsync();
    }

private:
    // Writes what has gathered, escaped. Called with the mutex held.
    void handOn() {
        if (pending_.empty()) return;
        const std::string out = TerminalText::escaped(pending_);
        pending_.clear();
        target_->sputn(out.data(), static_cast<std::streamsize>(out.size()));
    }

    std::streambuf* target_;
    std::mutex mutex_;
    std::string pending_;
};

// buffer_ is declared before original_, so it takes the old buffer as its target before rdbuf
// swaps it out.
TerminalOutput::TerminalOutput(std::ostream& stream)
    : stream_(stream), buffer_(std::make_unique<Buffer>(stream.rdbuf())), original_(stream.rdbuf(buffer_.get())) {}

TerminalOutput::~TerminalOutput() {
    // Flushed while the own buffer is still in place, or an unfinished last line would be lost
    // with it.
    stream_.flush();
    stream_.rdbuf(original_);
}

}  // namespace tarvi
