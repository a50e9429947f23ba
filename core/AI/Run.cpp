#include "core/AI/Run.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/ustring.h>

#include <memory>

#include "core/AI/Kit.h"

namespace tarvi {

namespace {

// Day, short month name, 24-hour hours and minutes, arranged as British English arranges them.
std::string britishDayAndTime(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UDateTimePatternGenerator, decltype(&udatpg_close)> generator(udatpg_open("en_GB", &status),
                                                                                        &udatpg_close);
    if (U_FAILURE(status)) return {};
    static constexpr UChar skeleton[] = u"dMMMHHmm";
    UChar pattern[64];
    const int32_t patternLength =
        udatpg_getBestPattern(generator.get(), skeleton, -1, pattern, std::size(pattern), &status);
    if (U_FAILURE(status)) return {};
    const std::unique_ptr<UDateFormat, decltype(&udat_close)> format(
        udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_GB", nullptr, -1, pattern, patternLength, &status), &udat_close);
    if (U_FAILURE(status)) return {};
    UChar text[128];
    const int32_t length = udat_format(format.get(), date.unix() * 1000.0, text, std::size(text), nullptr, &status);
    if (U_FAILURE(status)) return {};
    char utf8[512];
    int32_t utf8Length = 0;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, text, length, &status);
    if (U_FAILURE(status)) return {};
    return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

}  // namespace

std::string Run::said(KitId kit) const {
    return Toolkit::kit(kit).done + " " + britishDayAndTime(at) + (by == By::mcp ? " by MCP" : "");
}

void recordRun(std::optional<Runs>& runs, KitId kit, const Run& run) {
    if (!runs) runs.emplace();
    (*runs)[std::string(rawValue(kit))] = run;
}

std::optional<Run> lastRun(const std::optional<Runs>& runs, KitId kit) {
    if (!runs) return std::nullopt;
    const auto found = runs->find(std::string(rawValue(kit)));
    return found == runs->end() ? std::nullopt : std::optional<Run>(found->second);
}

}  // namespace tarvi
