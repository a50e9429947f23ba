#pragma once

#include <memory>
#include <string_view>

namespace tarvi {

// The order file managers show names in: letters compared without regard to case, runs of
// digits compared by their value, so "clip 2" comes before "clip 10". Build one per sort (it
// holds a collator) and use it from one thread.
class NaturalOrder {
public:
    NaturalOrder();
    ~NaturalOrder();
    NaturalOrder(NaturalOrder&&) noexcept;
    NaturalOrder& operator=(NaturalOrder&&) noexcept;

    // Whether a comes strictly before b (UTF-8 texts).
    bool operator()(std::string_view a, std::string_view b) const;

private:
    struct Collator;
    std::unique_ptr<Collator> collator_;
};

}  // namespace tarvi
