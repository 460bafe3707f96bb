# libxlsxwriter, built from Debian's source package (apt-get source
# libxlsxwriter, which needs a deb-src entry for the archive and dpkg-dev) as
# a static library with the build's own toolchain: Linux, the static Windows
# flowpack.exe (mingw-w64) and the web page (emscripten) alike. Its own
# minizip and MD5 are built in, so nothing else is linked but zlib, and a run
# that writes no workbook loads no library for it: Linux links Debian's static
# zlib (zlib1g-dev), Windows Debian's static zlib for mingw
# (libz-mingw-w64-dev), and the web build cross-builds zlib from Debian's
# source package too (cmake/zlib_source.cmake). Defines flowpack_xlsxwriter.

include(ExternalProject)

# The unpacked sources of a Debian source package: the folder in the cache
# variable named by `variable` if set, else the package fetched by apt-get
# source into the build folder on the first configure.
function(flowpack_debian_source package variable)
  if(${variable} AND EXISTS ${${variable}}/CMakeLists.txt)
    return()
  endif()
  set(fetch_dir ${CMAKE_BINARY_DIR}/${package}-source)
  file(GLOB unpacked LIST_DIRECTORIES true ${fetch_dir}/${package}-*/CMakeLists.txt)
  if(NOT unpacked)
    message(STATUS "Fetching Debian's ${package} sources (apt-get source ${package})")
    file(MAKE_DIRECTORY ${fetch_dir})
    execute_process(COMMAND apt-get source ${package}
                    WORKING_DIRECTORY ${fetch_dir}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
    file(GLOB unpacked LIST_DIRECTORIES true ${fetch_dir}/${package}-*/CMakeLists.txt)
    if(failed OR NOT unpacked)
      # The newest version may be listed by an archive (a security one) that
      # does not serve it: each version the lists name is tried in turn.
      execute_process(COMMAND apt-cache showsrc ${package} OUTPUT_VARIABLE listing ERROR_QUIET)
      string(REGEX MATCHALL "\nVersion: [^\n]+" versions "\n${listing}")
      list(REMOVE_DUPLICATES versions)
      foreach(version ${versions})
        string(REPLACE "\nVersion: " "" version "${version}")
        execute_process(COMMAND apt-get source ${package}=${version}
                        WORKING_DIRECTORY ${fetch_dir}
                        RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
        file(GLOB unpacked LIST_DIRECTORIES true ${fetch_dir}/${package}-*/CMakeLists.txt)
        if(NOT failed AND unpacked)
          break()
        endif()
      endforeach()
    endif()
    if(failed OR NOT unpacked)
      message(FATAL_ERROR
        "apt-get source ${package} failed:\n${said}\n"
        "It needs a deb-src entry beside the deb entry of the Debian archive "
        "(Types: deb deb-src in /etc/apt/sources.list.d/debian.sources, then apt-get update; "
        ".ci/run adds it) and dpkg-dev; or give the unpacked sources as "
        "-D${variable}=<folder>.")
    endif()
  endif()
  list(GET unpacked 0 cmake_lists)
  get_filename_component(source_dir ${cmake_lists} DIRECTORY)
  set(${variable} ${source_dir} CACHE PATH "" FORCE)
endfunction()

set(FLOWPACK_XLSXWRITER_SOURCE_DIR "" CACHE PATH
    "libxlsxwriter sources to build; empty: fetched by apt-get source into the build folder")
flowpack_debian_source(libxlsxwriter FLOWPACK_XLSXWRITER_SOURCE_DIR)

# The same compiler launcher (ccache) and toolchain as the project's.
set(flowpack_external_cmake_args
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_LIBDIR=lib
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND flowpack_external_cmake_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
endif()
if(CMAKE_C_COMPILER_LAUNCHER)
  list(APPEND flowpack_external_cmake_args -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
elseif(DEFINED ENV{CMAKE_C_COMPILER_LAUNCHER})
  list(APPEND flowpack_external_cmake_args
       -DCMAKE_C_COMPILER_LAUNCHER=$ENV{CMAKE_C_COMPILER_LAUNCHER})
endif()

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/zlib_source.cmake)
elseif(WIN32)
  find_library(FLOWPACK_ZLIB NAMES libz.a REQUIRED
               DOC "zlib for mingw-w64, static (Debian: libz-mingw-w64-dev)")
  find_path(FLOWPACK_ZLIB_INCLUDE zlib.h REQUIRED)
else()
  find_library(FLOWPACK_ZLIB NAMES libz.a REQUIRED DOC "zlib, static (Debian: zlib1g-dev)")
  find_path(FLOWPACK_ZLIB_INCLUDE zlib.h REQUIRED)
endif()

set(xlsxwriter_prefix ${CMAKE_BINARY_DIR}/libxlsxwriter)
set(xlsxwriter_library ${xlsxwriter_prefix}/lib/libxlsxwriter.a)
ExternalProject_Add(xlsxwriter_static
  SOURCE_DIR ${FLOWPACK_XLSXWRITER_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/libxlsxwriter-build
  INSTALL_DIR ${xlsxwriter_prefix}
  CMAKE_ARGS
    ${flowpack_external_cmake_args}
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DBUILD_TESTS=OFF
    -DBUILD_EXAMPLES=OFF
    -DUSE_SYSTEM_MINIZIP=OFF
    -DUSE_OPENSSL_MD5=OFF
    -DZLIB_LIBRARY=${FLOWPACK_ZLIB}
    -DZLIB_INCLUDE_DIR=${FLOWPACK_ZLIB_INCLUDE}
  BUILD_BYPRODUCTS ${xlsxwriter_library})
if(TARGET flowpack_zlib)
  ExternalProject_Add_StepDependencies(xlsxwriter_static configure flowpack_zlib)
endif()

# The headers are installed only when the library is built: the folder is
# made now so that the target can name it.
file(MAKE_DIRECTORY ${xlsxwriter_prefix}/include)
add_library(flowpack_xlsxwriter INTERFACE)
add_dependencies(flowpack_xlsxwriter xlsxwriter_static)
target_include_directories(flowpack_xlsxwriter INTERFACE ${xlsxwriter_prefix}/include)
target_link_libraries(flowpack_xlsxwriter INTERFACE ${xlsxwriter_library} ${FLOWPACK_ZLIB})
