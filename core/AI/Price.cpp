#include "core/AI/Price.h"

namespace tarvi {

double Price::estimate(std::string_view text, int tokens) const {
    // A token of prompt is about 1.4 bytes of text, whatever the script.
    constexpr double tokensPerByte = 0.7;
    return output * tokens + input * (tokensPerByte * static_cast<double>(text.size()));
}

}  // namespace tarvi
