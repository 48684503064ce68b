// Export and import markers of the system library's public surface.
#pragma once

#if defined(_WIN32)
#  if defined(BASALT_BUILD)
#    define BASALT_API __declspec(dllexport)
#  else
#    define BASALT_API __declspec(dllimport)
#  endif
#else
#  define BASALT_API __attribute__((visibility("default")))
#endif
