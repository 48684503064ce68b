// Export marker of the stand-in procedure libraries; PROCLIB_NAME is the
// library's own name, given by the build.
#pragma once

#if defined(_WIN32)
#  define PROCLIB_API __declspec(dllexport)
#else
#  define PROCLIB_API __attribute__((visibility("default")))
#endif
