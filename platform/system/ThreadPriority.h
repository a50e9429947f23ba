#pragma once

namespace tarvi::ThreadPriority {

// How far below the process's other threads work that may fall behind runs (in steps of `nice`):
// far enough that a thread that must keep pace (the sound mixed for the device, the connection's
// thread handing it on, the main thread) takes a processor from it as soon as it wakes, however
// many such threads keep the processors busy.
inline constexpr int kBehind = 5;

// Lowers the calling thread's priority by kBehind, and so that of the threads it starts from then
// on, which take it over. Only for a thread whose whole work may fall behind: without privileges
// a thread cannot raise it again. Where the system refuses, the thread keeps its priority.
void runBehindPacedWork();

// The calling thread's niceness, as `nice` counts it (higher runs behind).
int niceness();

}  // namespace tarvi::ThreadPriority
