#include "platform/media/DecodeAhead.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

namespace {

// Pictures decoded ahead of the one showing: enough to ride over a slow picture (the codec's
// frame threads decode several at once besides), few enough that a full-HD source holds a dozen
// megabytes; as many as kAheadBytes hold, between these.
constexpr std::size_t kFewestAhead = 2;
constexpr std::size_t kMostAhead = 4;
// The pictures a codec holds while it decodes: those it refers to, those its threads decode.
constexpr std::size_t kCodecHolds = 8;
// Far enough ahead that decoding on costs more than a seek.
constexpr double kReadOnLimit = 2.0;
// Picture times are rationals turned into doubles; this absorbs the rounding.
constexpr double kSlack = 1e-6;

// The bytes a decoded picture holds.
std::size_t bytesOf(const AVFrame& frame) {
    std::size_t bytes = 0;
    for (const AVBufferRef* buffer : frame.buf)
        if (buffer != nullptr) bytes += buffer->size;
    return bytes;
}

}  // namespace

DecodeAhead::DecodeAhead(const std::filesystem::path& file, VideoDecoder::Threading threading,
                         VideoDecoder::Deblocking deblocking)
    : decoder_(file, threading, deblocking),
      keepsBehind_(threading == VideoDecoder::Threading::seeking),
      thread_([this](std::stop_token stop) { decode(stop); }) {}

void DecodeAhead::decode(std::stop_token stop) {
    std::unique_lock guard(lock_);
    for (;;) {
        // After a seek only the pictures a caller waits for are decoded: a still needs nothing
        // more, and decoding on would only hold up the next still. Reading on decodes ahead, up
        // to the picture after a promised time: beyond it, the next promise may pass over more.
        // With nothing to decode, a still maker's decoder makes the memory of what it will keep.
        changed_.wait(guard, stop, [this] { return seekTo_ || pictureWanted() || memoryToMake(); });
        if (stop.stop_requested()) return;
        if (!seekTo_ && !pictureWanted()) {
            guard.unlock();
            // Between two pictures made it gives way to a seek, a picture wanted or its end.
            const auto made = decoder_.memory().reserve(picturesHeld(), [this, &stop] {
                std::lock_guard interrupting(lock_);
                return stop.stop_requested() || seekTo_ || pictureWanted();
            });
            guard.lock();
            if (made == DecodingMemory::Reserved::all) memoryMade_ = true;
            continue;
        }
        if (seekTo_) {
            const double to = *seekTo_;
            seekTo_.reset();
            guard.unlock();
            std::exception_ptr failure;
            try {
                decoder_.seek(to);
            } catch (...) {
                // Refused as a read is (the process ending, a damaged file): the reader is told.
                failure = std::current_exception();
            }
            guard.lock();
            if (failure && !seekTo_) {
                ended_ = true;
                failure_ = failure;
                changed_.notify_all();
            }
            continue;
        }
        const double passOverBefore = passOverBefore_;
        const std::optional<double> keepShowing = keepShowing_;
        guard.unlock();
        std::shared_ptr<DecodedPicture> picture;
        std::exception_ptr failure;
        try {
            decoder_.skipUnseenBefore(passOverBefore, keepShowing);
            if (AVFrame* next = decoder_.next()) {
                picture = std::make_shared<DecodedPicture>(
                    DecodedPicture{ffmpeg::makeFrame(), decoder_.timeOf(next), decoder_.durationOf(next)});
                av_frame_move_ref(picture->frame.get(), next);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        guard.lock();
        // A picture decoded before a seek was asked for belongs to the old place.
        if (seekTo_) continue;
        if (picture) {
            // Readying, only the picture showing at the time readied is wanted: those before go.
            const bool readied = readying_ && picture->time >= *readying_ - kSlack;
            if (readying_ && picture->time <= *readying_ + kSlack) ahead_.clear();
            ahead_.push_back(std::move(picture));
            if (readied) readying_.reset();
            waiting_ = false;
        } else {
            ended_ = true;
            failure_ = failure;
        }
        changed_.notify_all();
    }
}

bool DecodeAhead::pictureWanted() const {
    const bool pastPromise = promisedFrom_ && !ahead_.empty() && ahead_.back()->time > *promisedFrom_ + kSlack;
    return started_ && !ended_ && ahead_.size() < ahead() && (readingOn_ || waiting_ || readying_) && !pastPromise;
}

std::size_t DecodeAhead::within(std::size_t bytes, std::size_t fewest, std::size_t most) const {
    const std::size_t picture = decoder_.memory().pictureBytes();
    // Before the first picture its size is not known: the fewest, until it is.
    if (picture == 0) return fewest;
    return std::clamp(bytes / picture, fewest, most);
}

std::size_t DecodeAhead::ahead() const { return within(kAheadBytes, kFewestAhead, kMostAhead); }

std::size_t DecodeAhead::keptBehind() const { return within(kKeptBehindBytes, 1, kKeptBehind); }

bool DecodeAhead::memoryToMake() {
    return keepsBehind_ && !memoryMade_ && decoder_.memory().pictureBytes() > 0;
}

std::size_t DecodeAhead::picturesHeld() {
    // Kept sparsely: as many as the span holds, every picture at most, as far as their bytes go.
    std::size_t sparse = kSparseBytes / std::max<std::size_t>(1, decoder_.memory().pictureBytes());
    const double rate = decoder_.track().nominalFrameRate;
    if (std::isfinite(rate) && rate > 0)
        sparse = std::min(sparse, static_cast<std::size_t>(std::ceil(kSparseSpan * std::min(rate, 1000.0))) + 1);
    return keptBehind() + 1 + ahead() + sparse + kCodecHolds;
}

bool DecodeAhead::memoryMade() {
    std::lock_guard guard(lock_);
    return memoryMade_;
}

std::size_t DecodeAhead::picturesMade() { return decoder_.memory().picturesMade(); }

void DecodeAhead::restart(double seconds, double needFrom, bool keepMoment) {
    ahead_.clear();
    current_.reset();
    behind_.clear();
    sparse_.clear();
    sparseBytes_ = 0;
    ended_ = false;
    failure_ = nullptr;
    started_ = true;
    readingOn_ = false;
    seekTo_ = seconds;
    readying_.reset();
    readied_.reset();
    passOverBefore_ = keepsBehind_ && keepMoment ? needFrom - kKeptSpan : needFrom;
    wholeFrom_ = passOverBefore_;
    sparseFrom_.reset();
    if (keepsBehind_ && keepMoment) sparseFrom_ = passOverBefore_ - kSparseSpan;
    keepShowing_.reset();
    promisedFrom_.reset();
    changed_.notify_all();
}

void DecodeAhead::promise(double earliest, std::optional<double> nextFrom) {
    promisedFrom_.reset();
    keepShowing_.reset();
    if (nextFrom && std::isfinite(*nextFrom) && *nextFrom > earliest) {
        // What shows only between the picture asked for and the promised time need not be
        // decoded. The slack keeps a picture starting on the time asked for (stamps are rounded
        // down) the one kept.
        promisedFrom_ = nextFrom;
        keepShowing_ = earliest + kSlack;
        passOverBefore_ = std::max(passOverBefore_, *nextFrom);
        wholeFrom_ = std::max(wholeFrom_, passOverBefore_);
    }
    changed_.notify_all();
}

void DecodeAhead::waitForAhead(std::unique_lock<std::mutex>& guard) {
    const auto ready = [this] { return !ahead_.empty() || (ended_ && !seekTo_); };
    if (!ready()) {
        waiting_ = true;
        changed_.notify_all();
        changed_.wait(guard, ready);
        waiting_ = false;
    }
    if (ahead_.empty() && failure_) std::rethrow_exception(failure_);
}

void DecodeAhead::readyAt(double seconds) {
    std::lock_guard guard(lock_);
    restart(seconds, seconds, false);
    readying_ = seconds;
    readied_ = seconds;
}

void DecodeAhead::stopReadying() {
    std::lock_guard guard(lock_);
    readying_.reset();
    changed_.notify_all();
}

bool DecodeAhead::awaitReadied(std::stop_token stop) {
    std::unique_lock guard(lock_);
    return changed_.wait(guard, stop, [this] { return !readying_ || ended_; });
}

DecodeAhead::Way DecodeAhead::wayTo(double earliest, double readOn) const {
    if (!started_) return Way::seek;
    if (!current_) {
        // Decoded, or decoding, toward a time readied: on from there.
        const bool fromReadied = readied_ && earliest >= *readied_ - kSlack && earliest <= *readied_ + readOn;
        return fromReadied ? Way::on : Way::seek;
    }
    if (earliest < current_->time - kSlack)
        return !behind_.empty() && behind_.front()->time <= earliest + kSlack ? Way::back : Way::seek;
    // Between the time read up to and a promised one, the picture showing may have been passed over.
    const bool passedOver = earliest > readTo_ + kSlack && earliest < passOverBefore_ - kSlack;
    const double reach = !ahead_.empty() ? ahead_.back()->time : current_->time;
    return passedOver || earliest > reach + readOn ? Way::seek : Way::on;
}

void DecodeAhead::goBack(double earliest) {
    while (!behind_.empty() && current_->time > earliest + kSlack) {
        ahead_.push_front(std::move(current_));
        current_ = std::move(behind_.back());
        behind_.pop_back();
    }
    changed_.notify_all();
}

void DecodeAhead::takeAhead() {
    if (current_ && keepsBehind_) {
        // A picture before a stretch passed over would leave a gap behind the next one.
        if (current_->time >= wholeFrom_ - kSlack) {
            behind_.push_back(std::move(current_));
            if (behind_.size() > keptBehind()) behind_.pop_front();
        } else {
            behind_.clear();
            keepSparsely(std::move(current_));
        }
    }
    current_ = std::move(ahead_.front());
    ahead_.pop_front();
    changed_.notify_all();
}

void DecodeAhead::keepSparsely(std::shared_ptr<const DecodedPicture> picture) {
    if (!sparseFrom_ || picture->time < *sparseFrom_ - kSlack) return;
    sparseBytes_ += bytesOf(*picture->frame);
    sparse_.push_back(std::move(picture));
    while (sparseBytes_ > kSparseBytes) {
        sparseBytes_ -= bytesOf(*sparse_.front()->frame);
        sparse_.pop_front();
    }
}

std::shared_ptr<const DecodedPicture> DecodeAhead::keptSparselyAt(double seconds) const {
    // Only a picture known to show until past the time: another the decoder passed over may
    // start between two kept.
    const auto kept = std::ranges::find_if(sparse_, [seconds](const auto& picture) {
        return picture->time <= seconds + kSlack && seconds + kSlack < picture->time + picture->duration;
    });
    return kept != sparse_.end() ? *kept : nullptr;
}

std::optional<double> DecodeAhead::readOnTo(double seconds) {
    std::lock_guard guard(lock_);
    if (keptSparselyAt(seconds)) return 0.0;
    const Way way = wayTo(seconds, kReadOnLimit);
    if (way == Way::seek) return std::nullopt;
    // Toward a time readied with nothing decoded yet, its key picture may lie as far back as
    // reading on goes.
    const double reach = !ahead_.empty() ? ahead_.back()->time : current_ ? current_->time : *readied_ - kReadOnLimit;
    return way == Way::back ? 0.0 : std::max(0.0, seconds - reach);
}

std::shared_ptr<const DecodedPicture> DecodeAhead::at(double seconds, double tolerance, std::optional<double> nextFrom) {
    std::unique_lock guard(lock_);
    const double window = std::isfinite(tolerance) && tolerance > 0 ? std::min(tolerance, kReadOnLimit) : 0.0;
    const auto within = [&](const DecodedPicture& picture) { return std::abs(picture.time - seconds) <= window + kSlack; };
    // Reading stops at the earliest time that will do. With a tolerance it reads on only that
    // far past what is decoded; further, the key picture at or before the latest time that will
    // do is often inside the window, and then one picture is all it costs.
    const double earliest = seconds - window;
    // The caller reads from here on: what was readied is reached or left.
    readying_.reset();
    // Taking a picture kept sparsely leaves the decoder where it is, on the moment after it.
    if (window == 0)
        if (auto kept = keptSparselyAt(seconds)) return kept;
    if (window > 0 && current_ && within(*current_)) {
        promise(earliest, nextFrom);
        return current_;
    }
    switch (wayTo(earliest, window > 0 ? window : kReadOnLimit)) {
        // A skim keeps the moment before its picture as a still does: the pointer that skimmed
        // to a place often clicks there next, and that still reads on from the skim's picture.
        case Way::seek: restart(seconds + window, earliest, true); break;
        case Way::back: goBack(earliest); break;
        case Way::on: readingOn_ = true; break;
    }
    promise(earliest, nextFrom);
    for (;;) {
        waitForAhead(guard);
        if (ahead_.empty() || ahead_.front()->time > earliest + kSlack) break;
        takeAhead();
    }
    // Short of the window, the next picture will do when it starts inside it.
    if (window > 0 && (!current_ || !within(*current_))) {
        waitForAhead(guard);
        if (!ahead_.empty() && within(*ahead_.front())) takeAhead();
    }
    // A time before the first picture the seek found shows that picture.
    if (!current_ && !ahead_.empty()) takeAhead();
    readTo_ = earliest;
    return current_;
}

}  // namespace tarvi
