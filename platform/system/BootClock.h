#pragma once

namespace tarvi::BootClock {

// Seconds on the boot-time clock, from the machine's start: it counts the time the machine spent
// asleep and never goes back, unlike the steady clock of `Clock` (which stands still through a
// sleep) and the wall clock (which can be set back). For spans that must end on time whatever
// the machine did meanwhile. Any thread.
double now();

}  // namespace tarvi::BootClock
