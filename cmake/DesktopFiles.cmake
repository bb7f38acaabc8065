# What `cmake --install` puts beside the program in the XDG places: the application menu
# entry, the icon (scalable, plus renders in the usual hicolor sizes), the AppStream metadata,
# the manual page and the package documents. Every file carries the application id
# ${PAGEBELL_APP_ID}.
include(GNUInstallDirs)
# Folders made by the install as Debian has them, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The PNG renders are made from the SVG at build time, so that the drawing has one source.
find_program(PAGEBELL_RSVG_CONVERT rsvg-convert)
if(NOT PAGEBELL_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) renders the icon; "
                        "scripts/install-deps installs it")
endif()
find_program(PAGEBELL_GZIP gzip REQUIRED)

set(PAGEBELL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(pagebell_icon_svg ${PROJECT_SOURCE_DIR}/data/icons/${PAGEBELL_APP_ID}.svg)
set(pagebell_generated ${PROJECT_BINARY_DIR}/data)
set(pagebell_data_outputs)
foreach(size IN LISTS PAGEBELL_ICON_SIZES)
    set(png ${pagebell_generated}/icons/${size}x${size}/${PAGEBELL_APP_ID}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${pagebell_generated}/icons/${size}x${size}
        COMMAND ${PAGEBELL_RSVG_CONVERT} --width ${size} --height ${size} --format png
                --output ${png} ${pagebell_icon_svg}
        DEPENDS ${pagebell_icon_svg}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
    list(APPEND pagebell_data_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants the manual page and the change log compressed, without a time stamp inside.
foreach(document IN ITEMS pagebell.1 pagebell.ja.1 changelog)
    set(packed ${pagebell_generated}/${document}.gz)
    add_custom_command(
        OUTPUT ${packed}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${document}
                ${pagebell_generated}/${document}
        COMMAND ${PAGEBELL_GZIP} -9 -n -f ${pagebell_generated}/${document}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/${document}
        VERBATIM)
    list(APPEND pagebell_data_outputs ${packed})
endforeach()
add_custom_target(pagebell_data ALL DEPENDS ${pagebell_data_outputs})

install(FILES ${pagebell_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/${PAGEBELL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${PAGEBELL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pagebell_generated}/pagebell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pagebell_generated}/pagebell.ja.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1
        RENAME pagebell.1.gz)
install(FILES ${pagebell_generated}/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
