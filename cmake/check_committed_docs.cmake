# cmake -DGENERATED_DIR=... -DCOMMITTED_DIR=... -DFILES=a,b -DBUILD_DIR=... -P check_committed_docs.cmake
# Fails when a file committed in COMMITTED_DIR is not the one the build made
# in GENERATED_DIR, and says how to refresh the committed copies.
string(REPLACE "," ";" files "${FILES}")
set(stale "")
foreach(name IN LISTS files)
  if(NOT EXISTS "${GENERATED_DIR}/${name}")
    message(FATAL_ERROR "${GENERATED_DIR}/${name} is missing: build first (cmake --build ${BUILD_DIR})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${GENERATED_DIR}/${name}" "${COMMITTED_DIR}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    list(APPEND stale "docs/${name}")
  endif()
endforeach()
if(stale)
  list(JOIN stale ", " stale_text)
  message(FATAL_ERROR
    "${stale_text}: not what the build makes from bridge/host_object_nodejs.idl (the descriptions or "
    "the compiler changed). Refresh the committed copies with\n"
    "    cmake --build ${BUILD_DIR} --target zelvo_refresh_docs\n"
    "then look at the difference (git diff docs/) and commit it.")
endif()
message(STATUS "docs/ holds the build's ${FILES}")
