# libxlsxwriter for the static Windows flowpack.exe: Debian's source package
# (apt-get source libxlsxwriter, which needs a deb-src entry for the archive
# and dpkg-dev) cross-built as a static library with the same mingw-w64
# toolchain, against Debian's static zlib for mingw (libz-mingw-w64-dev).
# Nothing but flowpack.exe is needed beside it. Defines flowpack_xlsxwriter.

include(ExternalProject)

set(FLOWPACK_XLSXWRITER_SOURCE_DIR "" CACHE PATH
    "libxlsxwriter sources to cross-build; empty: fetched by apt-get source into the build folder")

if(NOT FLOWPACK_XLSXWRITER_SOURCE_DIR)
  set(fetch_dir ${CMAKE_BINARY_DIR}/libxlsxwriter-source)
  file(GLOB unpacked LIST_DIRECTORIES true ${fetch_dir}/libxlsxwriter-*/CMakeLists.txt)
  if(NOT unpacked)
    message(STATUS "Fetching Debian's libxlsxwriter sources (apt-get source libxlsxwriter)")
    file(MAKE_DIRECTORY ${fetch_dir})
    execute_process(COMMAND apt-get source libxlsxwriter
                    WORKING_DIRECTORY ${fetch_dir}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
    file(GLOB unpacked LIST_DIRECTORIES true ${fetch_dir}/libxlsxwriter-*/CMakeLists.txt)
    if(failed OR NOT unpacked)
      message(FATAL_ERROR
        "apt-get source libxlsxwriter failed:\n${said}\n"
        "It needs a deb-src entry beside the deb entry of the Debian archive "
        "(Types: deb deb-src in /etc/apt/sources.list.d/debian.sources, then apt-get update; "
        ".ci/run adds it) and dpkg-dev; or give the unpacked sources as "
        "-DFLOWPACK_XLSXWRITER_SOURCE_DIR=<folder>.")
    endif()
  endif()
  list(GET unpacked 0 cmake_lists)
  get_filename_component(source_dir ${cmake_lists} DIRECTORY)
  set(FLOWPACK_XLSXWRITER_SOURCE_DIR ${source_dir} CACHE PATH "" FORCE)
endif()

set(xlsxwriter_prefix ${CMAKE_BINARY_DIR}/libxlsxwriter-mingw)
set(xlsxwriter_library ${xlsxwriter_prefix}/lib/libxlsxwriter.a)
find_library(FLOWPACK_MINGW_ZLIB NAMES libz.a REQUIRED
             DOC "zlib for mingw-w64, static (Debian: libz-mingw-w64-dev)")
find_path(FLOWPACK_MINGW_ZLIB_INCLUDE zlib.h REQUIRED)

ExternalProject_Add(xlsxwriter_mingw
  SOURCE_DIR ${FLOWPACK_XLSXWRITER_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/libxlsxwriter-build
  INSTALL_DIR ${xlsxwriter_prefix}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib
    -DBUILD_SHARED_LIBS=OFF
    -DBUILD_TESTS=OFF
    -DBUILD_EXAMPLES=OFF
    -DZLIB_LIBRARY=${FLOWPACK_MINGW_ZLIB}
    -DZLIB_INCLUDE_DIR=${FLOWPACK_MINGW_ZLIB_INCLUDE}
  BUILD_BYPRODUCTS ${xlsxwriter_library})

# The headers are installed only when the library is built: the folder is
# made now so that the target can name it.
file(MAKE_DIRECTORY ${xlsxwriter_prefix}/include)
add_library(flowpack_xlsxwriter INTERFACE)
add_dependencies(flowpack_xlsxwriter xlsxwriter_mingw)
target_include_directories(flowpack_xlsxwriter INTERFACE ${xlsxwriter_prefix}/include)
target_link_libraries(flowpack_xlsxwriter INTERFACE ${xlsxwriter_library} ${FLOWPACK_MINGW_ZLIB})
