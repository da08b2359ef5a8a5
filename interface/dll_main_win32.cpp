// The library entry point. It does nothing: no thread is started and nothing is loaded here.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
