# The header check: every header of engine/, game/, app/ and tools/ compiles on its own. Each
# header gets a generated .cpp that includes it twice (the second include proves its guard), and
# all of them form one object library outside `all`, built by `make check-headers`. Nothing is
# linked; -O0 -g0 keeps it to parsing, since a header alone instantiates next to nothing.
#
# A header of the other platform's back ends would be left out here if it could not compile in
# this build; today every header compiles on the desktop (the browser ones guard themselves).
set(HARVEST_HEADER_CHECK_SKIP "" CACHE STRING "Regular expression of header paths the header check leaves out")

function(harvest_header_check)
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/game/*.h
       ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/tools/*.h)
  if(HARVEST_HEADER_CHECK_SKIP)
    list(FILTER headers EXCLUDE REGEX "${HARVEST_HEADER_CHECK_SKIP}")
  endif()
  set(sources "")
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" name)
    set(source ${CMAKE_BINARY_DIR}/header_check/${name}.cpp)
    # Written only when its text changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()
  add_library(header_check OBJECT EXCLUDE_FROM_ALL ${sources})
  # The usage requirements of everything the headers include: the app (game, engine and the
  # desktop back ends) and the authoring tool.
  target_link_libraries(header_check PRIVATE harvest_app harvest_author)
  target_compile_options(header_check PRIVATE -O0 -g0)
endfunction()
