# Makes one installed tree for the installation tests, afresh each run (cmake -P):
#   MODE=stage    `cmake --install BUILD --prefix PREFIX` under the scratch root ROOT (DESTDIR)
#   MODE=package  the Debian package made by cpack into OUT, then unpacked into ROOT (dpkg -x)
file(REMOVE_RECURSE ${ROOT})
if(MODE STREQUAL "stage")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT}
                          ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake --install failed")
  endif()
  return()
endif()

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cpack failed")
endif()
file(GLOB packages ${OUT}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${packages}")
endif()
execute_process(COMMAND dpkg-deb -x ${packages} ${ROOT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dpkg-deb -x ${packages} failed")
endif()
