# One running copy per data folder, session end and clock changes, run under Wine.
add_executable(win_lock_holder ${CMAKE_CURRENT_LIST_DIR}/LockHolderMain.cpp)
target_link_libraries(win_lock_holder PRIVATE pagebell_platform_win shell32)

pagebell_test(win_session_tests LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/HandOverTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/NamedMutexLockTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SessionWindowTest.cpp
    LIBS pagebell_platform_win)
# Started by the tests from the folder they run in.
add_dependencies(win_session_tests win_lock_holder)
