// A library named hhctrl.ocx that lies beside a test program, as a planted file
// would: its marker export tells it apart from the system's help control.

#include <windows.h>

extern "C" __declspec(dllexport) int PlantedMarker() { return 0x51; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
