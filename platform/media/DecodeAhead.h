#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "platform/media/DecodedPicture.h"
#include "platform/media/VideoDecoder.h"

namespace tarvi {

// The pictures of a file's first picture track, decoded a few pictures ahead of need on a thread
// of its own (the codec spreading each picture over its frame threads) and handed out by
// reference. Reading forward takes the pictures already decoded; a jump back or far ahead seeks,
// and decodes only what it needs until reading goes on from there. A still maker's decoder (the
// seeking threading) also decodes every picture of the last moment before the one a seek is for
// and keeps the pictures of that moment once handed out, so that going back a little from a
// picture shown (a step back, backward play from rest) decodes nothing: at most kKeptBehind
// pictures, and no more than kKeptBehindBytes hold. Of the two seconds before that moment it
// keeps too the pictures it decodes on its way anyway, those other pictures refer to (every second
// or fourth frame of most files), so that backward play from rest has something to show while it
// decodes the pictures before: at most kSparseBytes of them.
// What a decoder holds is bounded in bytes where it is ours to choose: the pictures decoded ahead
// (2 to 4, as kAheadBytes hold), those a still maker keeps (above), the one showing, and besides
// them the codec's own (those its pictures refer to and its frame threads decode, eight or so).
// A still maker's decoder makes the memory of all these at once: for 8-bit 4:2:0 pictures at
// 3840 × 2160 (12.4 MB each) 24 pictures, 300 MB, at 25 or 30 frames a second; at 1920 × 1080,
// 55 pictures, 171 MB (where counts alone bounded them, a 4K source made 31, 386 MB).
// Pictures come as stored (not turned upright). Thread-safe: at() may be called from any thread;
// calls are taken one at a time.
class DecodeAhead {
public:
    // Opens the file; throws MediaError when it cannot be read or has no picture track. Frame
    // threads suit reading on; the seeking threading suits stills, which then cost only the
    // pictures they need.
    explicit DecodeAhead(const std::filesystem::path& file,
                         VideoDecoder::Threading threading = VideoDecoder::Threading::frames,
                         VideoDecoder::Deblocking deblocking = VideoDecoder::Deblocking::full);
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The picture showing at the source time (seconds): the last one starting at or before it,
    // the first one for a time before all. With a tolerance, any picture starting within it of
    // the time will do, and the cheapest is taken: the one showing, or the first the decoder
    // meets from the key picture before the window's end. Nothing when the track has no picture.
    // A caller reading on by leaps (fast play) may promise with `nextFrom` that its next call
    // asks for no time before it: pictures that no other picture refers to and that show only
    // before that time are then passed over undecoded. A call that breaks the promise, asking
    // for a picture that may have been passed over, seeks again, so that its answer is exact.
    // Throws MediaError when the file cannot be read there.
    std::shared_ptr<const DecodedPicture> at(double seconds, double tolerance = 0,
                                             std::optional<double> nextFrom = std::nullopt);
    // Has the thread decode on to the picture showing at `seconds`, from the key picture before
    // it and passing over what shows only before it, with no caller waiting: an at() for that
    // time or a little after it then finds it decoded, or waits only for the rest. Decoding ends
    // with that picture, with stopReadying(), or with the next at().
    void readyAt(double seconds);
    void stopReadying();
    // Waits until the decoding readyAt() started has ended: the picture readied, readying stopped
    // or the track ended. False when `stop` came first.
    bool awaitReadied(std::stop_token stop);

    // The seconds of pictures at() would decode on for the picture showing at `seconds` without
    // going back to a key picture: 0 when it is decoded or kept already; none when at() would go
    // back to a key picture.
    std::optional<double> readOnTo(double seconds);

    // Whether a still maker's decoder has made the memory of the pictures it may keep at once,
    // which it does while nobody waits once it knows their size; and the pictures whose memory
    // it has made in all.
    bool memoryMade();
    std::size_t picturesMade();

    // The most pictures a still maker's decoder keeps behind the one showing, and the moment
    // before the picture a seek is for that it decodes whole for them.
    static constexpr std::size_t kKeptBehind = 10;
    static constexpr std::size_t kKeptBehindBytes = 64u << 20;
    // The bytes of the pictures decoded ahead of the one showing.
    static constexpr std::size_t kAheadBytes = 32u << 20;
    static constexpr double kKeptSpan = 0.35;
    // The seconds before that moment whose pictures, decoded on the way to it, are kept sparsely,
    // and the most bytes they hold (32 pictures at 1080p). Backward play from rest shows them
    // while it reaches the pictures before them: the longer they show, the sooner it catches up.
    static constexpr double kSparseSpan = 2.0;
    static constexpr std::size_t kSparseBytes = 96u << 20;

private:
    // How at() gets to the picture showing at a time: from the pictures kept behind the one
    // showing, from those decoded or decoding on, or from a key picture before it.
    enum class Way { back, on, seek };
    Way wayTo(double earliest, double readOn) const;
    // Makes the picture showing at `earliest`, kept behind the one showing now, the one showing,
    // the pictures after it decoded ahead again.
    void goBack(double earliest);
    // The next picture decoded ahead becomes the one showing, the one before kept behind it
    // where that is whole.
    void takeAhead();
    void decode(std::stop_token stop);
    // Drops what was decoded and has the thread go on from the key picture before `seconds`,
    // passing over what shows only before `needFrom`, and where `keepMoment` asks it of a still
    // maker's decoder only what shows before the moment kept behind it.
    void restart(double seconds, double needFrom, bool keepMoment);
    // Keeps the picture, passed on the way to the moment kept whole, when it falls in the span
    // kept sparsely; the oldest go beyond kSparseBytes.
    void keepSparsely(std::shared_ptr<const DecodedPicture> picture);
    // The picture kept sparsely that shows at `seconds`; none where another shows then.
    std::shared_ptr<const DecodedPicture> keptSparselyAt(double seconds) const;
    // Takes the caller's promise, with its call for `earliest`, that its next call asks for no
    // time before `nextFrom` (none: no promise).
    void promise(double earliest, std::optional<double> nextFrom);
    // Whether the thread is to decode a picture now.
    bool pictureWanted() const;
    // As many pictures as `bytes` hold, from `fewest` to `most`; the fewest while the pictures'
    // size is not known yet.
    std::size_t within(std::size_t bytes, std::size_t fewest, std::size_t most) const;
    // The most pictures decoded ahead, and kept behind the one showing.
    std::size_t ahead() const;
    std::size_t keptBehind() const;
    // Whether a still maker's decoder has memory to make for the pictures it keeps: once it knows
    // their size, it makes it while nobody waits, so that the first still far from its key picture
    // costs no fresh memory (as much as decoding, picture for picture). Only the thread calls it.
    bool memoryToMake();
    // The most pictures a still maker's decoder holds at once: those kept, the one showing, those
    // decoded ahead and the codec's own.
    std::size_t picturesHeld();
    // Waits until a picture is decoded ahead or the track has ended.
    void waitForAhead(std::unique_lock<std::mutex>& guard);

    VideoDecoder decoder_;
    std::mutex lock_;
    std::condition_variable_any changed_;
    // Shared with the decoding thread, under lock_:
    std::deque<std::shared_ptr<const DecodedPicture>> ahead_;
    std::optional<double> seekTo_;
    // Unreferenced pictures that end by this source time are not decoded, but for the one
    // showing at `keepShowing_`: nobody will ask for them. It only rises between seeks.
    double passOverBefore_ = 0;
    std::optional<double> keepShowing_;
    // From this source time on no picture was passed over since the last seek: the pictures
    // kept behind the one showing start there or later, so that none between them is missing.
    double wholeFrom_ = 0;
    // The time the caller promised to ask for no earlier than next, while the promise stands.
    std::optional<double> promisedFrom_;
    // Whether the caller reads on from where it was (rather than seeking), whether it waits for a
    // picture now, and the time it has the thread decode to without waiting: the thread decodes
    // only then.
    bool readingOn_ = false;
    bool waiting_ = false;
    std::optional<double> readying_;
    // The time readied since the last seek: reading on from there needs no seek.
    std::optional<double> readied_;
    bool ended_ = false;
    std::exception_ptr failure_;
    // Whether the memory for the pictures a still maker keeps is made.
    bool memoryMade_ = false;
    // The caller's side, under lock_ too: the picture showing, whether reading has begun, and
    // the time reading went up to last: the picture showing is the one showing then, and what
    // was passed over before that time lies behind it.
    std::shared_ptr<const DecodedPicture> current_;
    // Pictures handed out before current_, oldest first (a still maker's decoder only).
    std::deque<std::shared_ptr<const DecodedPicture>> behind_;
    // Where the span kept sparsely begins, when the last seek keeps one.
    std::optional<double> sparseFrom_;
    // Pictures kept sparsely since the last seek, oldest first, and their bytes.
    std::deque<std::shared_ptr<const DecodedPicture>> sparse_;
    std::size_t sparseBytes_ = 0;
    const bool keepsBehind_;
    bool started_ = false;
    double readTo_ = 0;
    // Last, so that it is stopped and joined before anything it uses goes.
    std::jthread thread_;
};

}  // namespace tarvi
