// A library that lies beside a test program under a system library's name
// (hhctrl.ocx, uxtheme.dll, ...), as a planted file would: its marker export
// tells it apart from the system's copy.

#include <windows.h>

extern "C" __declspec(dllexport) int PlantedMarker() { return 0x51; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
