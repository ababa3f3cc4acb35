// Functions of system libraries that only some processes of the program
// need (common controls, file dialogs, sounds, power management, COM, the
// shell, the desktop window manager) are bound on first use instead of at
// start-up: every process then starts with kernel32, user32, gdi32 and
// advapi32 alone, which makes the short-lived reminder and password
// processes appear sooner and keeps the idle tray small.
//
// Each import slot `__imp_<name>` that the compiler calls through for a
// function declared dllimport is defined here; it starts at a thunk that
// loads the library, looks the function up, stores it in the slot and
// calls it. The import libraries of these DLLs are not linked.
#include <windows.h>

#include <cstdint>

namespace {

using Word = uintptr_t;

FARPROC Resolve(const wchar_t* dll, const char* name) {
    HMODULE m = GetModuleHandleW(dll);
    // The common controls come through the program's manifest (version 6),
    // which a plain load honours; the others only from the system folder.
    if (!m && lstrcmpiW(dll, L"comctl32.dll") == 0) m = LoadLibraryW(dll);
    if (!m) m = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!m) m = LoadLibraryW(dll);
    return m ? GetProcAddress(m, name) : nullptr;
}

} // namespace

// A function with N arguments, all passed in integer registers or stack
// slots of 8 bytes, with an integer or pointer result (every function
// below). A function that cannot be found fails with 0 and
// ERROR_PROC_NOT_FOUND, as the callers' failure paths expect.
#define BEMO_ARGS0
#define BEMO_ARGS1 Word a
#define BEMO_ARGS2 Word a, Word b
#define BEMO_ARGS3 Word a, Word b, Word c
#define BEMO_ARGS4 Word a, Word b, Word c, Word d
#define BEMO_ARGS5 Word a, Word b, Word c, Word d, Word e
#define BEMO_ARGS6 Word a, Word b, Word c, Word d, Word e, Word f
#define BEMO_CALL0
#define BEMO_CALL1 a
#define BEMO_CALL2 a, b
#define BEMO_CALL3 a, b, c
#define BEMO_CALL4 a, b, c, d
#define BEMO_CALL5 a, b, c, d, e
#define BEMO_CALL6 a, b, c, d, e, f

#define BEMO_DELAY(dll, name, n)                                                         \
    namespace {                                                                          \
    Word WINAPI Thunk_##name(BEMO_ARGS##n);                                              \
    }                                                                                    \
    extern "C" {                                                                         \
    Word(WINAPI* __imp_##name)(BEMO_ARGS##n) = &Thunk_##name;                            \
    }                                                                                    \
    namespace {                                                                          \
    Word WINAPI Thunk_##name(BEMO_ARGS##n) {                                             \
        auto fn = reinterpret_cast<Word(WINAPI*)(BEMO_ARGS##n)>(Resolve(dll, #name));   \
        if (!fn) {                                                                       \
            SetLastError(ERROR_PROC_NOT_FOUND);                                          \
            return 0;                                                                    \
        }                                                                                \
        __imp_##name = fn;                                                               \
        return fn(BEMO_CALL##n);                                                         \
    }                                                                                    \
    }

BEMO_DELAY(L"comctl32.dll", InitCommonControlsEx, 1)
BEMO_DELAY(L"comctl32.dll", ImageList_Create, 5)
BEMO_DELAY(L"comctl32.dll", ImageList_Add, 3)
BEMO_DELAY(L"comctl32.dll", ImageList_Destroy, 1)
BEMO_DELAY(L"comctl32.dll", ImageList_GetImageCount, 1)
BEMO_DELAY(L"comctl32.dll", ImageList_Draw, 6)
BEMO_DELAY(L"comctl32.dll", SetWindowSubclass, 4)
BEMO_DELAY(L"comctl32.dll", DefSubclassProc, 4)
BEMO_DELAY(L"comctl32.dll", RemoveWindowSubclass, 3)
BEMO_DELAY(L"comdlg32.dll", GetOpenFileNameW, 1)
BEMO_DELAY(L"comdlg32.dll", CommDlgExtendedError, 0)
BEMO_DELAY(L"dwmapi.dll", DwmGetWindowAttribute, 4)
BEMO_DELAY(L"ole32.dll", CLSIDFromProgID, 2)
BEMO_DELAY(L"ole32.dll", CoCreateInstance, 5)
BEMO_DELAY(L"ole32.dll", CoInitializeEx, 2)
BEMO_DELAY(L"ole32.dll", CoUninitialize, 0)
BEMO_DELAY(L"oleaut32.dll", SysFreeString, 1)
BEMO_DELAY(L"oleaut32.dll", SysAllocString, 1)
BEMO_DELAY(L"oleaut32.dll", VariantClear, 1)
BEMO_DELAY(L"oleaut32.dll", VariantInit, 1)
BEMO_DELAY(L"powrprof.dll", SetSuspendState, 3)
BEMO_DELAY(L"shell32.dll", ShellExecuteExW, 1)
BEMO_DELAY(L"shell32.dll", ShellExecuteW, 6)
BEMO_DELAY(L"shell32.dll", Shell_NotifyIconW, 2)
BEMO_DELAY(L"winmm.dll", PlaySoundA, 3)
BEMO_DELAY(L"winmm.dll", PlaySoundW, 3)
BEMO_DELAY(L"winmm.dll", mciGetErrorStringW, 3)
BEMO_DELAY(L"winmm.dll", mciSendCommandW, 4)
BEMO_DELAY(L"winmm.dll", mciSendStringW, 4)
