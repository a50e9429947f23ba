#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/Format/CaptionStyle.h"
#include "core/Playbooks/Segmenter.h"
#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Rgba.h"
#include "platform/system/Date.h"
#include "platform/system/Files.h"

namespace tarvi {

class Footage;

// The process's cache of what the stage loads or draws at some cost: pictures read from files,
// frame readers of video files, drawn texts and glyphs, chroma-key colour cubes, cut-out masks
// and the files found still in the cloud. Thread-safe: one lock guards every map and is held only
// to read or store, never while a file is read or a picture drawn (two threads missing on one key
// both do the work; the later store wins). Each bounded map is emptied whole (masks: oldest first,
// in blocks) when a store finds it past its count or its bytes.
class PlaybookMedia {
public:
    struct Limits {
        std::size_t images = 200;
        std::size_t imageBytes = 256u << 20;
        std::size_t readers = 25;
        // The pictures the readers hold together (their current, read-ahead and still frames).
        std::size_t readerBytes = 384u << 20;
        std::size_t drawn = 300;
        std::size_t drawnBytes = 128u << 20;
        std::size_t masks = 900;
        std::size_t maskBytes = 128u << 20;
        std::size_t maskEviction = 300;
    };

    PlaybookMedia();
    PlaybookMedia(std::shared_ptr<const Segmenter> segmenter, Limits limits);
    ~PlaybookMedia();
    PlaybookMedia(const PlaybookMedia&) = delete;
    PlaybookMedia& operator=(const PlaybookMedia&) = delete;

    // The one instance the stage uses, made on first use.
    static PlaybookMedia& shared();

    // The picture in a PNG or JPEG file; nothing when it is away or does not read. A cached
    // picture is answered even when its file has gone since.
    std::optional<graphics::Image> image(const Path& file);
    // The frame reader of a video file for one user (the key); nothing while the file is away.
    std::shared_ptr<Footage> footage(const Path& file, const std::string& key);
    // The text drawn as captions are drawn, in the style with the fonts setting.
    std::optional<graphics::Image> text(const std::string& text, const CaptionStyle& style, const std::string& fonts);
    // An emoji or a few letters drawn white at the point size, fitted to their ink with a
    // 4-point margin.
    std::optional<graphics::Image> glyph(const std::string& glyph, double points);
    // The chroma-key colour cube that takes the key colour's hue out (never evicted).
    std::shared_ptr<const graphics::ColourCube> cube(const graphics::Rgba& key);
    // Whether the file is on this computer, asking for it when it is not; a file found away is
    // asked about at most once a second.
    bool here(const Path& file);
    // The picture with everything but its subject made transparent, by the mask found for this
    // key in this fifteenth of a second; unchanged when no subject is found.
    graphics::Image cutout(const graphics::Image& picture, const std::string& key, double time);

    // Hue (0…1), saturation and brightness of an sRGB colour.
    static std::array<double, 3> hsb(double red, double green, double blue);

    // Entry counts, for tests and diagnostics.
    std::size_t imageCount() const;
    std::size_t readerCount() const;
    std::size_t drawnCount() const;
    std::size_t maskCount() const;

private:
    struct Cached {
        graphics::Image image;
        std::size_t bytes = 0;
    };
    // A map of pictures bounded by a count and a byte total.
    struct PictureMap {
        std::unordered_map<std::string, Cached> entries;
        std::size_t bytes = 0;
        void clear();
        void put(const std::string& key, Cached cached);
    };

    std::optional<graphics::Image> cachedDrawing(const std::string& key);
    void storeDrawing(const std::string& key, const graphics::Image& picture);
    std::optional<graphics::Image> storedMask(const std::string& key);
    void storeMask(const std::string& key, const graphics::Image& mask);
    std::size_t readerBytesLocked() const;

    std::shared_ptr<const Segmenter> segmenter_;
    Limits limits_;
    mutable std::mutex lock_;
    PictureMap images_;
    std::unordered_map<std::string, std::shared_ptr<Footage>> readers_;
    PictureMap drawn_;
    std::map<std::string, std::shared_ptr<const graphics::ColourCube>> cubes_;
    PictureMap masks_;
    std::deque<std::string> maskOrder_;
    std::map<Path, Date> away_;
};

}  // namespace tarvi
