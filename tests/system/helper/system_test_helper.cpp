// Waits (60 s at most, or the number of milliseconds given) so that the tests
// can find it in the process list; the tests end it themselves.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  Sleep(argc > 1 ? static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)) : 60000);
  return 0;
}
