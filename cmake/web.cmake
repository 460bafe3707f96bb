# The WebAssembly build (emscripten), made by the web preset:
#  - flowpack.js, the program for node (`node flowpack.js -b ...`, files
#    read and written in place), which the bench and the tests run;
#  - flowpack.html, one page holding the program, which opens from disk and
#    converts the files dropped on it in the browser's memory (web/).
# Both are main.cpp over flowpack_core, as the native program is.
if(NOT EMSCRIPTEN)
  return()
endif()

# The faults are C++ exceptions; what the C++ library of emscripten lacks is
# filled in by one header, given to every source: every layer links the
# support layer, whose public options it takes.
target_compile_options(flowpack_support PUBLIC -fexceptions
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/support/standard_library_fill_ins.h")

# WebAssembly has 4 GB of address space at most and browsers grant 2 GB: a
# run past it gets a failed allocation, which ends it with an ERROR.
set(flowpack_web_memory
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=2GB
  -sABORTING_MALLOC=0)
target_link_options(flowpack PRIVATE ${flowpack_web_memory} -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)

# The page's program: run by the page's worker as often as the user
# converts (callMain), on files in its memory (FS); the WebAssembly is
# inside the script, which is inside the page.
add_executable(flowpack_page src/main.cpp)
target_link_libraries(flowpack_page PRIVATE flowpack_core)
target_link_options(flowpack_page PRIVATE ${flowpack_web_memory}
  -sMODULARIZE=1
  -sEXPORT_NAME=createFlowpack
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=worker
  -sSINGLE_FILE=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']")

# emscripten's JavaScript optimiser needs Debian's node-acorn, which a node
# other than Debian's own (NodeSource's, say) does not look for.
if(EXISTS /usr/share/nodejs/acorn)
  set_target_properties(flowpack flowpack_page PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()

set(flowpack_page_parts
  ${CMAKE_SOURCE_DIR}/web/page.html
  ${CMAKE_SOURCE_DIR}/web/page.css
  ${CMAKE_SOURCE_DIR}/web/page.js
  ${CMAKE_SOURCE_DIR}/web/zip.js
  ${CMAKE_SOURCE_DIR}/web/worker.js)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/flowpack.html
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_SOURCE_DIR}/web
          -DPROGRAM=$<TARGET_FILE:flowpack_page> -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${CMAKE_BINARY_DIR}/flowpack.html -P ${CMAKE_SOURCE_DIR}/web/make_page.cmake
  DEPENDS flowpack_page ${flowpack_page_parts} ${CMAKE_SOURCE_DIR}/web/make_page.cmake
  COMMENT "Making flowpack.html")
add_custom_target(flowpack_html ALL DEPENDS ${CMAKE_BINARY_DIR}/flowpack.html)

# The tests of the web preset: every end-to-end case through flowpack.js in
# node, and the page in headless Chromium on the golden study, against the
# native program's outputs (FLOWPACK_NATIVE_PROGRAM, if built, also writes
# the workbook the page's is compared with). Each is skipped, saying why,
# where node or Chromium is missing.
enable_testing()
find_program(FLOWPACK_NATIVE_PROGRAM flowpack PATHS ${CMAKE_SOURCE_DIR}/build NO_DEFAULT_PATH
             DOC "A native flowpack, whose workbook the page's is compared with")
add_test(NAME web_golden_in_node
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/golden_in_node.py $<TARGET_FILE:flowpack>)
set(flowpack_browser_test_args ${CMAKE_BINARY_DIR}/flowpack.html)
if(FLOWPACK_NATIVE_PROGRAM)
  list(APPEND flowpack_browser_test_args --native ${FLOWPACK_NATIVE_PROGRAM})
endif()
add_test(NAME web_page_in_chromium
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py ${flowpack_browser_test_args})
set_tests_properties(web_golden_in_node web_page_in_chromium PROPERTIES SKIP_RETURN_CODE 77)
