# One running copy per data folder, for the Windows platform layer.
target_sources(pagebell_platform_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/InstanceNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NamedMutexLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserSid.cpp)
target_link_libraries(pagebell_platform_win PUBLIC advapi32 bcrypt)
