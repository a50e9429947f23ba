#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/media/Asset.h"
#include "platform/media/DecodingMemory.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/MediaFile.h"

namespace tarvi {

// The decode loop of a file's first picture track: seek to a time, then pull decoded pictures in
// presentation order. Still makers and sequential readers (export, preview) share it. One
// decoder belongs to one thread at a time.
class VideoDecoder {
public:
    // How the codec spreads work over cores. Slices keep latency at one picture and (as most files
    // have one slice a picture) one thread, which suits many still makers at once; frames decode
    // several pictures at once on a few threads, which suits reading on. Seeking is frames on two
    // threads: the pictures from a key picture up to a wanted one decode nearly twice as fast on
    // two cores, and at most one picture past the wanted one is decoded.
    enum class Threading { slices, seeking, frames };
    // Whether the codec smooths the edges of its blocks (H.264's loop filter). Skipped, pictures
    // decode faster, but the blocks' edges show, and grow over the pictures that refer to them
    // until the next key picture: only for pictures drawn well below their size, where a drawn
    // pixel covers several decoded ones.
    enum class Deblocking { full, skipped };

    // Opens the file's first picture track; throws MediaError when the file cannot be read or has
    // no picture track.
    VideoDecoder(const std::filesystem::path& file, Threading threading, Deblocking deblocking = Deblocking::full);

    // The file's facts as probed on opening; its video is always present.
    const Asset& asset() const { return asset_; }
    const VideoTrackInfo& track() const { return *asset_.video; }
    const std::filesystem::path& path() const { return file_.path(); }

    // Moves to the key picture at or before the time (seconds of source time); the next picture
    // pulled is that key picture or one shortly after it.
    void seek(double seconds);
    // After a seek, pictures that no other picture refers to and that end at or before the
    // source time are passed over undecoded: nobody would see them, and reading up to a picture
    // far from its key picture costs far less. The picture showing at `showing`, when given, is
    // decoded all the same (a reader leaping ahead needs it). The next seek ends it.
    void skipUnseenBefore(double seconds, std::optional<double> showing = std::nullopt);

    // The next decoded picture, or null at the end of the track. The picture stays valid until
    // the next call to next() or seek(). Throws MediaError on a read error.
    AVFrame* next();

    // The source time of a picture returned by next().
    double timeOf(const AVFrame* frame) const;
    // The seconds it shows, as its packet says; 0 when the file does not say.
    double durationOf(const AVFrame* frame) const;

    // The memory the pictures are decoded into.
    DecodingMemory& memory() { return memory_; }
    const DecodingMemory& memory() const { return memory_; }

private:
    bool sendNextPacket();

    MediaFile file_;
    Asset asset_;
    AVStream* stream_ = nullptr;
    // Before the codec, which draws on it to the end.
    DecodingMemory memory_;
    ffmpeg::CodecContextPtr codec_;
    ffmpeg::PacketPtr packet_ = ffmpeg::makePacket();
    ffmpeg::FramePtr frame_ = ffmpeg::makeFrame();
    bool draining_ = false;
    // Stream time before which unreferenced pictures are not decoded, while set, but for the one
    // showing at `keepShowing_`.
    std::optional<std::int64_t> skipBefore_;
    std::optional<std::int64_t> keepShowing_;
};

}  // namespace tarvi
