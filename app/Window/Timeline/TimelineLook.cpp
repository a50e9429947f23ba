#include "app/Window/Timeline/TimelineLook.h"

#include "app/Editor/Preferences.h"

namespace tarvi {

TimelineLook TimelineLook::current(const Preferences& preferences) {
    const TimelineLook unset;
    return {
        .names = preferences.boolean(namesKey).value_or(unset.names),
        .filmstrip = preferences.number(filmstripKey).value_or(unset.filmstrip),
        .waveform = preferences.number(waveformKey).value_or(unset.waveform),
        .quiet = preferences.boolean(quietKey).value_or(unset.quiet),
        .quietLeast = preferences.number(quietLeastKey).value_or(unset.quietLeast),
        .snapReach = preferences.number(snapReachKey).value_or(unset.snapReach),
    };
}

}  // namespace tarvi
