# Makes flowpack.html: the page with its style, its scripts and the program
# (with its WebAssembly) put in, so that it stands alone.
# cmake -DWEB_DIR=web -DPROGRAM=flowpack_page.js -DVERSION=1.0.0 -DOUTPUT=flowpack.html -P make_page.cmake
cmake_minimum_required(VERSION 3.20)
file(READ ${WEB_DIR}/page.html page)
foreach(part PAGE_CSS:page.css ZIP:zip.js PAGE:page.js WORKER:worker.js PROGRAM:${PROGRAM})
  string(REPLACE ":" ";" part ${part})
  list(GET part 0 name)
  list(GET part 1 file)
  if(NOT IS_ABSOLUTE ${file})
    set(file ${WEB_DIR}/${file})
  endif()
  file(READ ${file} text)
  # A script's text inside the page must not end the script element early.
  string(FIND "${text}" "</script" early)
  if(NOT early EQUAL -1)
    message(FATAL_ERROR "${file} holds </script, which would end its element in the page")
  endif()
  string(REPLACE "@${name}@" "${text}" page "${page}")
endforeach()
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
