# The shell's calls: known folders and the program's folders, shortcut files, the default
# browser, opening addresses and the taskbar's place.
target_sources(pagebell_platform_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../ShellLinkTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppBarTaskbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KnownFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellLauncher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemMessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinAssociations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinPaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinShellLink.cpp)
target_link_libraries(pagebell_platform_win PUBLIC pagebell_store shell32 ole32 uuid shlwapi)
