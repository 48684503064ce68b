// Export and import markers of the host engine's public surface.
#pragma once

#if defined(_WIN32)
#  if defined(HLXEXP_BUILD)
#    define HLXEXP_API __declspec(dllexport)
#  else
#    define HLXEXP_API __declspec(dllimport)
#  endif
#else
#  define HLXEXP_API __attribute__((visibility("default")))
#endif
