# The shell's calls, run under Wine.
# Stands in for a browser: started by the launcher's tests from the folder they run in.
add_executable(win_argument_recorder WIN32 ArgumentRecorder.cpp)
target_link_libraries(win_argument_recorder PRIVATE shell32)

pagebell_test(win_shell_tests LABEL unit
    SOURCES AppBarTaskbarTest.cpp CommandLineTest.cpp KnownFoldersTest.cpp ShellLauncherTest.cpp
            WinAssociationsTest.cpp WinPathsTest.cpp WinShellLinkTest.cpp
    LIBS pagebell_platform_win)
add_dependencies(win_shell_tests win_argument_recorder)
