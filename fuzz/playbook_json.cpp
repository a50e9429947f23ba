// A playbook.json as the playbook library checks and reads it.
#include "core/Playbooks/Playbook.h"
#include "fuzz/FuzzInput.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes text(data, data + size);
    fuzz::refusingWithUserError([&] { Playbook::check(text, std::nullopt); });
    fuzz::refusingWithUserError([&] { Playbook::decode(text); });
    return 0;
}
