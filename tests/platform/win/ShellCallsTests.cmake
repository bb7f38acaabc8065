# The shell's calls, run under Wine.
pagebell_test(win_shell_tests LABEL unit
    SOURCES CommandLineTest.cpp KnownFoldersTest.cpp WinAssociationsTest.cpp WinShellLinkTest.cpp
    LIBS pagebell_platform_win)
