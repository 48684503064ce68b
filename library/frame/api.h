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

// An inline member that is exported with its class all the same, with the
// function-local statics of its body (an owner, below): on Linux the
// member is exported by its own marker, which the hidden default of inline
// functions would otherwise drop (the statics keep their global names); on
// Windows the DLL's module definition file names the member and its
// statics, chosen from the objects like every other export
// (library/CMakeLists.txt).
#if defined(_WIN32)
#  define BRINDLE_INLINE_API
#else
#  define BRINDLE_INLINE_API __attribute__((visibility("default")))
#endif

// An owner: an exported member whose function-local statics are objects of
// the library that defines it (a type's static default, a shared value, a
// lookup's table), exported with it under their function-local names. The
// class declares it (BRINDLE_INLINE_API); the one source file that makes
// the class defines it, inline (which gives its statics and their guards
// their global names) and nowhere else, so a client, which sees the
// declaration only, calls it and never holds a copy of a static of its
// own. The process so has one of each whatever a client's compiler
// inlines and whichever library the host loads first: built by the code of
// the library that defines it, destroyed when that library unloads, and
// never one in the memory of another library that can unload before it.
#define BRINDLE_OWNER inline

// The export marker stands on the declaration, which the one source file
// that makes the instance sees before it makes it.
#define BRINDLE_EXTERN_TEMPLATE(...) extern template class BRINDLE_API __VA_ARGS__;
#define BRINDLE_EXPORT_TEMPLATE(...) template class __VA_ARGS__;
