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

// An owner: an exported member whose function-local statics are objects of
// the library that defines it (a type's static default, a shared value, a
// lookup's table), exported with it under their function-local names. Only
// the library defines it, in the one source file that makes its class, so
// a client, which sees the declaration only, calls the library's and never
// holds a copy of a static of its own: the process has one of each whatever
// a client's compiler inlines and whichever library the host loads first,
// built by the code of the library that defines it and destroyed when that
// library unloads.
//
// The class declares it BRINDLE_INLINE_API, the definition is marked
// BRINDLE_OWNER. Inside the library (BRINDLE_BUILD) the declaration is
// inline, so the definition is too (which gives its statics and their
// guards their global names), and the compiler holds the library to it: a
// unit of the library that calls an owner or makes its class's virtual
// table without its definition fails to compile (an inline function used
// but never defined), and the definition is always emitted ("used"), so no
// owner goes missing from the exports for want of a caller in its unit. A
// definition marked BRINDLE_OWNER whose class does not declare it so is no
// inline function: its statics are the unit's own, and the build's check
// of the exports misses them. A client sees an ordinary declaration.
#if defined(BRINDLE_BUILD)
#  define BRINDLE_OWNER_INLINE inline
#else
#  define BRINDLE_OWNER_INLINE
#endif
#if defined(_WIN32)
#  define BRINDLE_INLINE_API BRINDLE_OWNER_INLINE
#else
#  define BRINDLE_INLINE_API BRINDLE_OWNER_INLINE __attribute__((visibility("default")))
#endif
#define BRINDLE_OWNER [[gnu::used]]

// The instances of a class template that the library makes and exports are
// declared in their header (BRINDLE_EXTERN_TEMPLATE), so that a client
// uses the library's and makes none of its own; the one source file that
// makes the instance exports it (BRINDLE_EXPORT_TEMPLATE). A header
// declares an instance so only where the library exports it; any other, a
// client makes itself. The export marker stands on the declaration, which
// that source file sees before it makes the instance.
//
// The build's check of the headers (cmake/check-header-surface.sh) reads
// the declarations as a list (BRINDLE_LIST_DECLARED) and makes them
// definitions (BRINDLE_INSTANTIATE_DECLARED) to find every member of them.
#if defined(BRINDLE_INSTANTIATE_DECLARED)
#  define BRINDLE_EXTERN_TEMPLATE(...) template class __VA_ARGS__;
#elif defined(BRINDLE_LIST_DECLARED)
#  define BRINDLE_EXTERN_TEMPLATE(...) @@declared __VA_ARGS__ @@
#else
#  define BRINDLE_EXTERN_TEMPLATE(...) extern template class BRINDLE_API __VA_ARGS__;
#endif
#define BRINDLE_EXPORT_TEMPLATE(...) template class __VA_ARGS__;
