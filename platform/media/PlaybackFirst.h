#pragma once

namespace tarvi::PlaybackFirst {

// Decoding for play a person is watching comes before pictures made to be looked at later (the
// strips' stills). A player holds a Claim while it needs more decoding than the cores spare
// (playing backward, readying backward play at rest); meanwhile, threads marked GivingWay wait
// between two pictures in giveWay(). Thread-safe: claims and waits from any threads, any number
// at once.
class Claim {
public:
    Claim();
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
};

// Marks the calling thread, while it lives, as working for later: its giveWay() calls wait for
// the claims. Made and destroyed on one thread.
class GivingWay {
public:
    GivingWay();
    ~GivingWay();
    GivingWay(const GivingWay&) = delete;
    GivingWay& operator=(const GivingWay&) = delete;

private:
    bool was_;
};

// Called by decoding between two pictures: on a thread marked GivingWay, waits while any Claim is
// held (or until the process ends); elsewhere returns at once.
void giveWay();

// How many threads wait in giveWay() now.
int waiting();

}  // namespace tarvi::PlaybackFirst
