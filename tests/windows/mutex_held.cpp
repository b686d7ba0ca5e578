// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// `mutex_held NAME [SECONDS]`: exits 0 once some process holds the named mutex NAME,
// waiting up to SECONDS (default 0) for it, and 1 when none does. The installer test asks
// it whether the installed program took its single-instance mutex.
#include <cstdlib>
#include <string>

#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        return 2;
    }
    const std::string name = argv[1];
    const std::wstring wide(name.begin(), name.end());
    const int waits = argc == 3 ? std::atoi(argv[2]) * 10 : 0;
    for (int i = 0;; ++i) {
        if (HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, wide.c_str())) {
            CloseHandle(mutex);
            return 0;
        }
        if (i >= waits) {
            return 1;
        }
        Sleep(100);
    }
}
