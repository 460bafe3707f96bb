# Finds the Python the module is built for and pybind11, and sets the option
# FLOWPACK_PYTHON_MODULE (ON by default where both are found).
#
# Debian's numpy and pandas belong to Debian's interpreter, /usr/bin/python3,
# while a machine's PATH may put another Python first: that one is taken
# unless -DPython3_EXECUTABLE=... names another (a virtual environment's, say).
if(CMAKE_CROSSCOMPILING OR FLOWPACK_FUZZ)
  set(FLOWPACK_PYTHON_FOUND OFF)
else()
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python the module is built for")
  endif()
  find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
  if(Python3_FOUND AND NOT DEFINED pybind11_DIR)
    execute_process(COMMAND "${Python3_EXECUTABLE}" -m pybind11 --cmakedir
                    OUTPUT_VARIABLE FLOWPACK_PYBIND11_DIR OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE FLOWPACK_PYBIND11_FAILED ERROR_QUIET)
  endif()
  if(Python3_FOUND)
    find_package(pybind11 CONFIG QUIET HINTS ${FLOWPACK_PYBIND11_DIR})
  endif()
  if(Python3_FOUND AND pybind11_FOUND)
    set(FLOWPACK_PYTHON_FOUND ON)
  else()
    set(FLOWPACK_PYTHON_FOUND OFF)
  endif()
endif()
option(FLOWPACK_PYTHON_MODULE "Build the Python module (needs pybind11 and Python's development files)"
       ${FLOWPACK_PYTHON_FOUND})
if(NOT FLOWPACK_PYTHON_MODULE)
  return()
endif()
if(NOT FLOWPACK_PYTHON_FOUND)
  message(FATAL_ERROR "FLOWPACK_PYTHON_MODULE needs Python 3 with its development files and "
                      "pybind11 (Debian: python3-dev pybind11-dev python3-pybind11); "
                      "-DPython3_EXECUTABLE=... names the Python")
endif()
message(STATUS "Python module for ${Python3_EXECUTABLE} (Python ${Python3_VERSION})")
add_subdirectory(${CMAKE_SOURCE_DIR}/python ${CMAKE_BINARY_DIR}/python)
