# tandemo_add_test(NAME SOURCES file... LIBS lib...)
# Builds one QtTest executable and registers it with CTest. Every test runs
# headless on the offscreen platform, with its own temporary HOME and
# XDG_DATA_HOME so that nothing depends on (or touches) the machine's user.
function(tandemo_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test tandemo_testsupport ${T_LIBS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    add_test(NAME ${name} COMMAND ${name})
    set(test_home "${CMAKE_BINARY_DIR}/test-home/${name}")
    file(MAKE_DIRECTORY "${test_home}/.local/share")
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 120
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${test_home};XDG_DATA_HOME=${test_home}/.local/share;XDG_CONFIG_HOME=${test_home}/.config;LC_ALL=C.UTF-8")
endfunction()
