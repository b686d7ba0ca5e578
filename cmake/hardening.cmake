# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all):
# read-only relocations bound at start, stack protector, checked string and memory
# functions. None of them touches arithmetic, so the effects stay exact; the optimisation
# flags of dpkg-buildflags (-O2) are not taken, the build type keeps its own. Off under
# the sanitizers, which bring their own checks and clash with _FORTIFY_SOURCE.
option(TONVIK_HARDEN "Compile with the stack protector and _FORTIFY_SOURCE (the release \
preset turns it on)" OFF)
if(NOT MSVC AND NOT TONVIK_SANITIZE AND NOT TONVIK_FUZZ)
    if(WIN32)
        # PE programs: the loader's address randomisation and no executable data.
        add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
    else()
        add_link_options(LINKER:-z,relro LINKER:-z,now)
    endif()
    if(TONVIK_HARDEN)
        add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
        # _FORTIFY_SOURCE needs an optimised build to do anything (and warns without one).
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                            $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    endif()
endif()
