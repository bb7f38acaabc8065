# The shell's calls: known folders, shortcut files and the default browser.
target_sources(pagebell_platform_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KnownFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemMessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinAssociations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinShellLink.cpp)
target_link_libraries(pagebell_platform_win PUBLIC shell32 ole32 uuid shlwapi)
