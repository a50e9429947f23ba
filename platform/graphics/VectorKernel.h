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

// The same for a loop that needs the compiler to weigh vector code against scalar code: at -O2
// GCC only makes vector loops that cost nothing extra, which refuses loops of mixed widths (bytes
// read and written by 32-bit arithmetic).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
#define TARVI_WEIGHED_VECTOR_KERNEL __attribute__((target_clones("avx2", "default"), optimize("vect-cost-model=dynamic")))
#else
#define TARVI_WEIGHED_VECTOR_KERNEL TARVI_VECTOR_KERNEL
#endif
