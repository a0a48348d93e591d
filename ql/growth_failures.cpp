// What the standard containers raise in QL when they cannot grow. QL's one
// catch is the command line's, for std::bad_alloc: to it a request beyond the
// container's limit means the same as running out of memory (the process is not
// suspended). These replace the runtime's own versions, which link its whole
// string and exception-message library into the program. Linked into QL.exe only.
#include <new>

namespace std {

[[noreturn]] void __throw_bad_alloc() { throw bad_alloc(); }
[[noreturn]] void __throw_bad_array_new_length() { throw bad_array_new_length(); }
[[noreturn]] void __throw_length_error(const char*) { throw bad_alloc(); }

}  // namespace std
