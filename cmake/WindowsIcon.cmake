# The program's icon in its .exe, as Explorer and the Startup shortcut show it: the SVG drawn
# at the sizes Windows asks for, packed into one .ico, and compiled in as a resource.
find_program(PAGEBELL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PAGEBELL_IMAGEMAGICK convert REQUIRED)
enable_language(RC)

set(pagebell_icon_svg ${PROJECT_SOURCE_DIR}/data/icons/${PAGEBELL_APP_ID}.svg)
set(pagebell_windows_data ${PROJECT_BINARY_DIR}/data/windows)
set(pagebell_icon_pngs)
foreach(size IN ITEMS 16 24 32 48 256)
    set(png ${pagebell_windows_data}/icon-${size}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${pagebell_windows_data}
        COMMAND ${PAGEBELL_RSVG_CONVERT} --width ${size} --height ${size} --format png
                --output ${png} ${pagebell_icon_svg}
        DEPENDS ${pagebell_icon_svg}
        VERBATIM)
    list(APPEND pagebell_icon_pngs ${png})
endforeach()
set(PAGEBELL_WINDOWS_ICON ${pagebell_windows_data}/Pagebell.ico)
add_custom_command(
    OUTPUT ${PAGEBELL_WINDOWS_ICON}
    COMMAND ${PAGEBELL_IMAGEMAGICK} ${pagebell_icon_pngs} ${PAGEBELL_WINDOWS_ICON}
    DEPENDS ${pagebell_icon_pngs}
    COMMENT "Packing the program's icon"
    VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/Pagebell.rc.in
               ${pagebell_windows_data}/Pagebell.rc @ONLY)
set(PAGEBELL_WINDOWS_RESOURCES ${pagebell_windows_data}/Pagebell.rc)
set_source_files_properties(${PAGEBELL_WINDOWS_RESOURCES} PROPERTIES
    OBJECT_DEPENDS ${PAGEBELL_WINDOWS_ICON})
# The icon is made before the program that holds it (add_dependencies in src/shell).
add_custom_target(pagebell_windows_icon DEPENDS ${PAGEBELL_WINDOWS_ICON})
