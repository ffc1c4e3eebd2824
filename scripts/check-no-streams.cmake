# Fails when a program holds C++ streams, or calls into a shared C++ run-time's: the door
# writes none, and their locale and virtual tables would cost every start (the loader maps
# and relocates them whether used or not). Names the stream symbols it finds, so that the
# change that brought them back, through a header or a library, is easy to find.
# Run as: cmake -DNM=<nm> -DPROGRAM=<program> -DSYMBOLS=<scratch file> -P check-no-streams.cmake
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_FILE ${SYMBOLS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -C ${PROGRAM} failed (${status})")
endif()
# The streams' classes (std::ostream is nm's name for basic_ostream<char>), their base, and
# the buffer that puts a stream over C's stdio. A shared run-time's streams show as calls into
# it; a linked-in one's as the classes' own functions and virtual tables.
set(streams "std::(basic_)?(i|o|io)stream[<:]|std::basic_ios<|std::ios_base|stdio_sync_filebuf")
file(STRINGS ${SYMBOLS} found REGEX "${streams}" LIMIT_COUNT 10)
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "${PROGRAM} holds C++ streams; the first of their symbols:\n  ${found}")
endif()
message(STATUS "${PROGRAM} holds no C++ stream")
