// Export markers of the library's public surface.
//
// BRINDLE_API marks a class or function of the surface: exported from the
// library (built with BRINDLE_BUILD), imported by a client that links
// against it. A class template is marked with BRINDLE_TEMPLATE_API only,
// which exports nothing on Windows: there the instances the library makes
// are exported (and imported) one by one, BRINDLE_EXTERN_TEMPLATE in their
// header and BRINDLE_EXPORT_TEMPLATE in their one source file, so that a
// client still makes instances of its own element types itself.
#pragma once

// On Windows a program that links the library's objects into itself (the
// tests, BRINDLE_LINKED_IN) exports nothing: its own types, such as a
// test's fixtures with internal linkage, can't be exported.
#if defined(_WIN32) && defined(BRINDLE_LINKED_IN)
#  define BRINDLE_API
#  define BRINDLE_C_EXPORT extern "C"
#elif defined(_WIN32) && defined(BRINDLE_BUILD)
#  define BRINDLE_API __declspec(dllexport)
#  define BRINDLE_C_EXPORT extern "C" __declspec(dllexport)
#elif defined(_WIN32)
#  define BRINDLE_API __declspec(dllimport)
#  define BRINDLE_C_EXPORT extern "C" __declspec(dllimport)
#else
#  define BRINDLE_API __attribute__((visibility("default")))
#  define BRINDLE_C_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The exports a library defines itself, this one or one built on it that
// offers its own types (BRINDLE_OFFER): exported from the library that
// defines them, never imported.
#if defined(_WIN32) && !defined(BRINDLE_LINKED_IN)
#  define BRINDLE_C_DEFINE extern "C" __declspec(dllexport)
#else
#  define BRINDLE_C_DEFINE BRINDLE_C_EXPORT
#endif

#if defined(_WIN32)
#  define BRINDLE_TEMPLATE_API
#else
#  define BRINDLE_TEMPLATE_API BRINDLE_API
#endif

// A member whose body the class shows (an inline function) and which is
// exported with its class all the same, with the function-local statics of
// its body: on Linux the member is exported by its own marker, which the
// hidden default of inline functions would otherwise drop (the statics
// keep their unique global names); on Windows the DLL's module definition
// file names the member and its statics, chosen from the objects like
// every other export (library/CMakeLists.txt).
#if defined(_WIN32)
#  define BRINDLE_INLINE_API
#else
#  define BRINDLE_INLINE_API __attribute__((visibility("default")))
#endif

// The export marker stands on the declaration, which the one source file
// that makes the instance sees before it makes it.
#define BRINDLE_EXTERN_TEMPLATE(...) extern template class BRINDLE_API __VA_ARGS__;
#define BRINDLE_EXPORT_TEMPLATE(...) template class __VA_ARGS__;
