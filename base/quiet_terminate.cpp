// The programs' own end for an uncaught C++ exception. The runtime's default
// prints the exception's demangled type name to stderr, which a GUI program does
// not have, and links the whole demangler and printf engine for it; this one ends
// the program the same way (abort) without them. Linked into the executables only.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
