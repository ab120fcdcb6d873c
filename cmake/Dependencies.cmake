# Every outside dependency is found here, and a missing one stops the configure step with
# one line that names the Debian package to install.

function(corvella_missing what package)
    message(FATAL_ERROR "Missing dependency: ${what} (install the Debian package '${package}')")
endfunction()

macro(corvella_find_qt component package)
    find_package(Qt6 QUIET COMPONENTS ${component})
    if(NOT Qt6${component}_FOUND)
        corvella_missing("Qt 6 ${component}" ${package})
    endif()
endmacro()

corvella_find_qt(Core qt6-base-dev)
corvella_find_qt(Gui qt6-base-dev)
corvella_find_qt(Widgets qt6-base-dev)
corvella_find_qt(Test qt6-base-dev)
corvella_find_qt(Charts qt6-charts-dev)
corvella_find_qt(Multimedia qt6-multimedia-dev)
corvella_find_qt(Network qt6-base-dev)
# The embedded web window (the community board, the maker's pages).
corvella_find_qt(WebEngineWidgets qt6-webengine-dev)

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
    corvella_missing("pkg-config" pkg-config)
endif()

# The system output volume (the sound server's default sink) and the legacy mixer (ALSA).
pkg_check_modules(PULSE QUIET IMPORTED_TARGET libpulse)
if(NOT PULSE_FOUND)
    corvella_missing("libpulse" libpulse-dev)
endif()
pkg_check_modules(ALSA QUIET IMPORTED_TARGET alsa)
if(NOT ALSA_FOUND)
    corvella_missing("ALSA (libasound)" libasound2-dev)
endif()

# HTTP and HTTPS to the maker's servers, and the password-protected archives.
pkg_check_modules(CURL QUIET IMPORTED_TARGET libcurl)
if(NOT CURL_FOUND)
    corvella_missing("libcurl" libcurl4-openssl-dev)
endif()
pkg_check_modules(LIBZIP QUIET IMPORTED_TARGET libzip)
if(NOT LIBZIP_FOUND)
    corvella_missing("libzip" libzip-dev)
endif()
# TLS of the project's own test server (tools/testserver), which the HTTP tests talk to.
find_package(OpenSSL QUIET)
if(NOT OpenSSL_FOUND)
    corvella_missing("OpenSSL" libssl-dev)
endif()

if(CORVELLA_BUILD_TESTS)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        corvella_missing("GoogleTest" libgtest-dev)
    endif()
endif()

if(CORVELLA_BUILD_DATA)
    foreach(tool espeak-ng sox lame)
        string(TOUPPER ${tool} var)
        string(REPLACE "-" "_" var ${var})
        find_program(${var}_PROGRAM ${tool})
        if(NOT ${var}_PROGRAM)
            corvella_missing("the program ${tool}" ${tool})
        endif()
    endforeach()
endif()
