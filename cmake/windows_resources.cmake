# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows programs' resources: the icon, the version the Explorer shows and the
# manifest (per-monitor DPI awareness, common controls 6, no elevation).

# The icon, made from the PNG icons by icotool (icoutils), large sizes kept as PNG.
set(TONVIK_WINDOWS_ICON ${PROJECT_BINARY_DIR}/resources/windows/tonvik.ico)
set(tonvik_icon_sizes 16 24 32 48 64)
set(tonvik_icon_pngs)
foreach(size IN LISTS tonvik_icon_sizes)
    list(APPEND tonvik_icon_pngs ${PROJECT_SOURCE_DIR}/resources/icons/tonvik-${size}.png)
endforeach()
find_program(TONVIK_ICOTOOL icotool REQUIRED)
add_custom_command(
    OUTPUT ${TONVIK_WINDOWS_ICON}
    COMMAND ${TONVIK_ICOTOOL} -c -o ${TONVIK_WINDOWS_ICON} ${tonvik_icon_pngs}
            -r ${PROJECT_SOURCE_DIR}/resources/icons/tonvik-256.png
    DEPENDS ${tonvik_icon_pngs} ${PROJECT_SOURCE_DIR}/resources/icons/tonvik-256.png
    COMMENT "Making the Windows icon")
add_custom_target(tonvik_windows_icon DEPENDS ${TONVIK_WINDOWS_ICON})

# tonvik_windows_resources(TARGET DESCRIPTION): the resources of one program.
function(tonvik_windows_resources target description)
    set(dir ${PROJECT_BINARY_DIR}/resources/windows/${target})
    set(TONVIK_WINDOWS_NAME ${target})
    set(TONVIK_WINDOWS_DESCRIPTION ${description})
    set(TONVIK_WINDOWS_VERSION ${PROJECT_VERSION}.0)
    set(TONVIK_WINDOWS_MANIFEST ${dir}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/tonvik.manifest.in
                   ${TONVIK_WINDOWS_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${dir}/${target}.rc
                   @ONLY)
    set_source_files_properties(${dir}/${target}.rc PROPERTIES
                                OBJECT_DEPENDS "${TONVIK_WINDOWS_ICON};${TONVIK_WINDOWS_MANIFEST}")
    target_sources(${target} PRIVATE ${dir}/${target}.rc)
    add_dependencies(${target} tonvik_windows_icon)
endfunction()
