# Common settings for the project's own targets.

function(corvella_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(CORVELLA_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A static library for one folder of the source tree.
function(corvella_library target)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    corvella_warnings(${target})
endfunction()

# A program of the installation folder: built straight into the staged folder.
function(corvella_program target)
    add_executable(${target} ${ARGN})
    corvella_warnings(${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CORVELLA_DIST_DIR})
endfunction()

# A GoogleTest executable registered with CTest:
#   corvella_test(name [GUI] SOURCES a.cpp ... [LIBS lib ...])
# GUI tests get a QApplication (tests/support) and run on the offscreen platform.
function(corvella_test target)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    corvella_warnings(${target})
    if(ARG_GUI)
        target_link_libraries(${target} PRIVATE corvella_gui_test_main)
    else()
        target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    target_link_libraries(${target} PRIVATE GTest::gtest ${ARG_LIBS})
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The libraries the automatic round calls for every card and decision: optimised builds
# optimise across them when the programs are linked, where the compiler supports it.
function(corvella_link_time_optimised target)
    if(NOT DEFINED CORVELLA_LINK_TIME_OPTIMISATION)
        include(CheckIPOSupported)
        check_ipo_supported(RESULT supported LANGUAGES CXX)
        set(CORVELLA_LINK_TIME_OPTIMISATION ${supported} CACHE INTERNAL "")
    endif()
    if(CORVELLA_LINK_TIME_OPTIMISATION)
        set_target_properties(${target} PROPERTIES
            INTERPROCEDURAL_OPTIMIZATION_RELEASE ON
            INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
    endif()
endfunction()
