# zlib for a toolchain that has none of its own (emscripten, whose zlib port
# would be downloaded): Debian's source package compiled here as a static
# library, flowpack_zlib, with the build's toolchain. (Its own CMakeLists
# names a Windows resource file that Debian's sources leave out.) Included by
# cmake/xlsxwriter.cmake, which gives flowpack_debian_source; sets
# FLOWPACK_ZLIB and FLOWPACK_ZLIB_INCLUDE for libxlsxwriter's build.

set(FLOWPACK_ZLIB_SOURCE_DIR "" CACHE PATH
    "zlib sources to build; empty: fetched by apt-get source into the build folder")
flowpack_debian_source(zlib FLOWPACK_ZLIB_SOURCE_DIR)

enable_language(C)
set(FLOWPACK_ZLIB_INCLUDE ${CMAKE_BINARY_DIR}/zlib/include)
file(MAKE_DIRECTORY ${FLOWPACK_ZLIB_INCLUDE})
configure_file(${FLOWPACK_ZLIB_SOURCE_DIR}/zlib.h ${FLOWPACK_ZLIB_INCLUDE}/zlib.h COPYONLY)
configure_file(${FLOWPACK_ZLIB_SOURCE_DIR}/zconf.h.in ${FLOWPACK_ZLIB_INCLUDE}/zconf.h COPYONLY)
set(zlib_sources adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast
    inflate inftrees trees uncompr zutil)
list(TRANSFORM zlib_sources PREPEND ${FLOWPACK_ZLIB_SOURCE_DIR}/)
list(TRANSFORM zlib_sources APPEND .c)
add_library(flowpack_zlib STATIC ${zlib_sources})
target_include_directories(flowpack_zlib PRIVATE ${FLOWPACK_ZLIB_INCLUDE})
# Its own code is not held to flowpack's warning level.
target_compile_options(flowpack_zlib PRIVATE -w)
set_target_properties(flowpack_zlib PROPERTIES
  OUTPUT_NAME z ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/zlib/lib)
set(FLOWPACK_ZLIB ${CMAKE_BINARY_DIR}/zlib/lib/libz.a)
