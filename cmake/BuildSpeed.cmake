# What keeps the build quick on two cores: ccache, a fast linker and
# precompiled headers. None of them changes what is built.

# ccache keeps its cache under the home folder, outside every clone. Paths
# below the source folder are hashed relative to it, so a new clone in another
# folder reuses the objects of the last one; the sloppiness lets it cache
# compiles that use a precompiled header.
option(SUMBERLARAS_CCACHE "Compile through ccache when it is installed" ON)
set(SUMBERLARAS_CCACHE_SIZE "8G" CACHE STRING
    "Size of the ccache cache: enough for build/, build-asan/, build-tsan/ and build-fuzz/")
find_program(CCACHE_PROGRAM ccache)
if(SUMBERLARAS_CCACHE AND CCACHE_PROGRAM)
    set(ccache_launcher env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_MAXSIZE=${SUMBERLARAS_CCACHE_SIZE}
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

# Qt's test library defines its user's source and build folders, which only
# QFINDTESTDATA reads, and we do not use it: such paths are new in every clone,
# and every test file would be compiled again instead of coming from ccache.
get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")

# mold links the test programs, each with Qt and its debug information, in a
# fraction of the time of the default linker.
option(SUMBERLARAS_FAST_LINKER "Link with mold when it is installed" ON)
find_program(MOLD_PROGRAM mold)
if(SUMBERLARAS_FAST_LINKER AND MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()

# Precompiled headers. A target's kind is what it links, directly or through
# our own libraries: JSON only, Qt Widgets or Qt WebEngine, with or without the
# stand-in's HTTP server and GoogleTest, with Qt's flags or without. One
# header is precompiled per kind and reused by every target of that kind, since
# the flags must match; the target links what the header's host links, so both
# compile with the same definitions. QtTest stays out: it defines its user's
# build folder, which no two folders share.
option(SUMBERLARAS_PCH "Precompile the heavy headers (Qt Widgets, Qt WebEngine, JSON, GoogleTest)" ON)
if(SUMBERLARAS_PCH)
    # Says so when a target cannot use the header it was given.
    add_compile_options(-Winvalid-pch)
endif()
set(pch_json <string> <vector> <memory> <functional> <optional> <map> <filesystem> <fstream>
    <nlohmann/json.hpp>)
set(pch_widgets ${pch_json}
    <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton>
    <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QCheckBox> <QtWidgets/QToolButton>
    <QtWidgets/QTabWidget> <QtWidgets/QVBoxLayout> <QtGui/QPainter> <QtGui/QImage>)
set(pch_browser ${pch_widgets}
    <QtWebEngineWidgets/QWebEngineView> <QtWebEngineCore/QWebEnginePage>)
set(pch_json_libs nlohmann_json::nlohmann_json)
set(pch_widgets_libs ${pch_json_libs} Qt6::Widgets)
set(pch_browser_libs ${pch_widgets_libs} Qt6::WebEngineWidgets)
set(pch_tests <gtest/gtest.h>)
set(pch_tests_libs GTest::gtest)

# What `target` links and what its libraries pass on to it, through our own
# targets too, into `out`: what decides its compile flags. A library's private
# links pass nothing on.
function(sumberlaras_link_closure target out)
    set(seen ${${out}})
    if(NOT seen)
        get_target_property(libs ${target} LINK_LIBRARIES)
    else()
        get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
    endif()
    if(NOT libs)
        set(libs)
    endif()
    foreach(lib IN LISTS libs)
        if(lib IN_LIST seen OR lib MATCHES "^\\$<")
            continue()
        endif()
        list(APPEND seen ${lib})
        if(TARGET ${lib})
            get_target_property(imported ${lib} IMPORTED)
            if(NOT imported)
                sumberlaras_link_closure(${lib} seen)
            endif()
        endif()
    endforeach()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The targets defined in `dir` and the folders below it, into `out`.
function(sumberlaras_targets_below dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        sumberlaras_targets_below(${sub} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# A library that exists to build the precompiled header its kind shares.
function(sumberlaras_pch_host host headers libs)
    set(source ${CMAKE_BINARY_DIR}/pch/${host}.cpp)
    set(text "// Builds the precompiled header of its kind; nothing of its own.\n")
    if(EXISTS ${source})
        file(READ ${source} old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE ${source} "${text}")
    endif()
    add_library(${host} STATIC EXCLUDE_FROM_ALL ${source})
    set_target_properties(${host} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${host} PRIVATE ${libs})
    target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

# Gives every C++ library and program below the source folder the
# precompiled header of its kind.
function(sumberlaras_precompile_all)
    if(NOT SUMBERLARAS_PCH)
        return()
    endif()
    sumberlaras_targets_below(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        if(NOT sources MATCHES "\\.cpp")
            continue()
        endif()
        set(closure)
        sumberlaras_link_closure(${target} closure)
        if("Qt6::WebEngineWidgets" IN_LIST closure)
            set(kind browser)
        elseif("Qt6::Widgets" IN_LIST closure)
            set(kind widgets)
        elseif("nlohmann_json::nlohmann_json" IN_LIST closure)
            set(kind json)
        else()
            continue()
        endif()
        set(headers ${pch_${kind}})
        set(libs ${pch_${kind}_libs})
        if("PkgConfig::HTTPLIB" IN_LIST closure)
            string(APPEND kind _httplib)
            list(APPEND headers <httplib.h>)
            list(APPEND libs PkgConfig::HTTPLIB)
        endif()
        # GoogleTest only where the target names it itself: its namespace
        # would clash with ours in a program that merely links a test helper.
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct MATCHES "GTest::")
            string(APPEND kind _tests)
            list(APPEND headers ${pch_tests})
            list(APPEND libs ${pch_tests_libs})
        endif()
        # Qt's targets compile their users position independent (-fPIC),
        # which a precompiled header must match.
        if(closure MATCHES "Qt6::" AND NOT kind MATCHES "^(widgets|browser)")
            string(APPEND kind _qt)
            list(APPEND libs Qt6::Core)
        endif()
        set(host pch_${kind})
        if(NOT TARGET ${host})
            sumberlaras_pch_host(${host} "${headers}" "${libs}")
        endif()
        target_link_libraries(${target} PRIVATE ${libs})
        target_precompile_headers(${target} REUSE_FROM ${host})
    endforeach()
endfunction()
