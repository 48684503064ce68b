// Export marker of the library's public surface.
#pragma once

#if defined(_WIN32)
#  define BRINDLE_API __declspec(dllexport)
#  define BRINDLE_C_EXPORT extern "C" __declspec(dllexport)
#else
#  define BRINDLE_API __attribute__((visibility("default")))
#  define BRINDLE_C_EXPORT extern "C" __attribute__((visibility("default")))
#endif
