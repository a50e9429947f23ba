#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/system/UserError.h"

namespace tarvi::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Runs a decoding step for which refusing the input with the program's own error is the expected
// failure; any other exception escapes and libFuzzer reports it as a crash.
template <class Step>
void refusingWithUserError(Step&& step) {
    try {
        step();
    } catch (const UserError&) {
    }
}

// A broken promise that is no crash by itself (an answer that is not JSON, a round trip that
// changes the value) still stops the run, so that libFuzzer keeps the input.
inline void require(bool holds) {
    if (!holds) std::abort();
}

// A stored record's text read as the package reads it; whatever decodes must come back unchanged
// from a write and a read.
template <class Decode>
void decodesAndRoundTrips(std::string_view text, Decode&& decode) {
    refusingWithUserError([&] {
        const auto document = json::parse(text);
        const auto value = decode(json::Reader(document));
        const auto written = json::parse(json::dump(encode(value), json::Style::pretty));
        require(decode(json::Reader(written)) == value);
    });
}

}  // namespace tarvi::fuzz
