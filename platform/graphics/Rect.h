#pragma once

namespace tarvi::graphics {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// A width and a height, as of a picture or a frame in pixels.
struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle in a y-up space: (x, y) is its lower-left corner. Pictures without
// an end (generators, pictures with clamped edges) have the infinite rectangle as their extent;
// it is a large finite sentinel so that arithmetic on it never makes NaN.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static Rect infinite();

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    bool isInfinite() const;
    // No area, or not a usable number in it.
    bool isEmpty() const;

    // Holds all of `other` (which is not empty); the infinite rectangle holds every one.
    bool contains(const Rect& other) const;
    Rect intersection(const Rect& other) const;
    Rect united(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    // Where this area reads a picture whose edges past `bounds` repeat: each side pulled into
    // `bounds`, keeping at least a pixel of it.
    Rect pulledInto(const Rect& bounds) const;
    // The smallest rectangle on whole pixels that holds this one.
    Rect integral() const;

    bool operator==(const Rect&) const = default;
};

}  // namespace tarvi::graphics
