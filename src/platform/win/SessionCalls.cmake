# One running copy per data folder, for the Windows platform layer: the lock, and the pipe
# on which later starts hand over to the copy that holds it. And the window that hears when
# the session ends, the clock is set or the machine wakes.
target_sources(pagebell_platform_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HandOverClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HandOverServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NamedMutexLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PipeIo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserOnlyPipe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserSid.cpp)
target_link_libraries(pagebell_platform_win PUBLIC advapi32 bcrypt user32)
