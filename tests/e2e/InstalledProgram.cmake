# The program as it is installed and where it runs besides X11:
#   install   the install tree (cmake --install into a fresh folder) and the data folder rule;
#             no display, quick
#   e2e       the installed copy under Xvfb keeps its data in $XDG_DATA_HOME (in e2e_tests)
#   package   cpack builds the .deb, lintian checks it, apt installs and removes it (as root)
#   wayland   the program on weston without XWayland, with a StatusNotifierItem panel
# Needs desktop-file-validate, appstreamcli, lintian, apt-get, weston and Qt's Wayland plugin.

add_executable(install_tree_tests E2eMain.cpp InstallTreeTest.cpp)
target_include_directories(install_tree_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(install_tree_tests PRIVATE pagebell_platform Qt6::Core GTest::gtest GTest::gmock)
target_compile_definitions(install_tree_tests PRIVATE
    PAGEBELL_APP_ID="${PAGEBELL_APP_ID}"
    PAGEBELL_CMAKE="${CMAKE_COMMAND}"
    PAGEBELL_BUILD_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(install_tree_tests pagebell pagebell_data)
gtest_discover_tests(install_tree_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS install TIMEOUT 120)

target_sources(e2e_tests PRIVATE InstalledCopyE2ETest.cpp)
target_compile_definitions(e2e_tests PRIVATE
    PAGEBELL_CMAKE="${CMAKE_COMMAND}"
    PAGEBELL_BUILD_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(e2e_tests pagebell_data)

# The package and Wayland suites run in the optimised build only.
if(PAGEBELL_SANITIZE)
    return()
endif()

# The package is made afresh by a test of its own, which the package suite needs first.
set(pagebell_package_dir ${PROJECT_BINARY_DIR}/package)
add_test(NAME package_build
    COMMAND sh -c "rm -rf '${pagebell_package_dir}' && '${CMAKE_CPACK_COMMAND}' -G DEB"
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
set_tests_properties(package_build PROPERTIES
    LABELS package FIXTURES_SETUP pagebell_deb TIMEOUT 600 RUN_SERIAL TRUE)

add_executable(package_tests E2eMain.cpp DesktopSession.cpp FakeBrowser.cpp PackageE2ETest.cpp)
target_include_directories(package_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(package_tests PRIVATE pagebell_store Qt6::Core GTest::gtest GTest::gmock
                                            PkgConfig::GIO)
target_compile_definitions(package_tests PRIVATE
    PAGEBELL_APP_ID="${PAGEBELL_APP_ID}"
    PAGEBELL_PACKAGE_DIR="${pagebell_package_dir}"
    PAGEBELL_BINARY="$<TARGET_FILE:pagebell>"
    PAGEBELL_OPENER="$<TARGET_FILE:pagebell-open>"
    PAGEBELL_ARTIFACTS="${PROJECT_BINARY_DIR}/artifacts")
add_dependencies(package_tests pagebell pagebell_data)
gtest_discover_tests(package_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS package FIXTURES_REQUIRED pagebell_deb TIMEOUT 900 RUN_SERIAL TRUE)

add_executable(wayland_tests E2eMain.cpp DesktopSession.cpp FakeBrowser.cpp WaylandE2ETest.cpp)
target_include_directories(wayland_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(wayland_tests PRIVATE pagebell_store Qt6::Core GTest::gtest GTest::gmock)
target_compile_definitions(wayland_tests PRIVATE
    PAGEBELL_BINARY="$<TARGET_FILE:pagebell>"
    PAGEBELL_OPENER="$<TARGET_FILE:pagebell-open>"
    PAGEBELL_ARTIFACTS="${PROJECT_BINARY_DIR}/artifacts"
    STAND_IN_PANEL="$<TARGET_FILE:stand_in_panel>")
add_dependencies(wayland_tests pagebell stand_in_panel)
gtest_discover_tests(wayland_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS wayland TIMEOUT 300 RUN_SERIAL TRUE)
