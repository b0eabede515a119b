# Adds each listed sub-folder that has a CMakeLists.txt, so that areas can arrive one by one.
function(quelmora_add_existing)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
