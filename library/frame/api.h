// Export marker of the library's public surface.
#pragma once

// On Windows a program that links the library's objects into itself (the
// tests, BRINDLE_LINKED_IN) exports nothing: its own types, such as a
// test's fixtures with internal linkage, can't be exported.
#if defined(_WIN32) && defined(BRINDLE_LINKED_IN)
#  define BRINDLE_API
#  define BRINDLE_C_EXPORT extern "C"
#elif defined(_WIN32)
#  define BRINDLE_API __declspec(dllexport)
#  define BRINDLE_C_EXPORT extern "C" __declspec(dllexport)
#else
#  define BRINDLE_API __attribute__((visibility("default")))
#  define BRINDLE_C_EXPORT extern "C" __attribute__((visibility("default")))
#endif
