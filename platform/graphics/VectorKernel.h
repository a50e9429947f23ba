#pragma once

// Marks a hot pixel loop to be compiled twice: for AVX2, which laptop CPUs of the last decade
// have, and for the x86-64 baseline the build targets. The loader picks one when the program
// starts, so the program still runs everywhere while most machines get eight lanes a step.
// Use it on plain functions (not templates, lambdas or inline members) whose loops the compiler
// can turn into vector code.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define TARVI_VECTOR_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define TARVI_VECTOR_KERNEL
#endif
