# Area library from every .cpp in the calling folder.
#   host_area(NAME host_core DEPS ...)
function(host_area)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_src)
    add_library(${A_NAME} STATIC ${_src})
  else()
    add_library(${A_NAME} INTERFACE)
  endif()
  get_target_property(_type ${A_NAME} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS})
  else()
    target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
  endif()
endfunction()

# Links libraries whole, so that the type registrations in their objects are
# kept even when nothing in the program names those classes. Each library
# must come once on the link line (twice whole is a duplicate definition),
# so they go in dependency order, users before what they use, and the
# override makes the same library reached through another one's link
# interface take the same whole-archive link instead of clashing with it.
# Give link_whole every library of ours that the program links, also the
# ones that need no whole link: one linked after it would bring the libraries
# it uses again.
function(_link_whole_visit lib)
  get_property(_seen GLOBAL PROPERTY _LINK_WHOLE_SEEN)
  if(lib IN_LIST _seen OR lib MATCHES "^\\$<")
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _LINK_WHOLE_SEEN ${lib})
  if(NOT TARGET ${lib})
    set_property(GLOBAL APPEND PROPERTY _LINK_WHOLE_ORDER ${lib})  # a library file
    return()
  endif()
  get_target_property(_deps ${lib} INTERFACE_LINK_LIBRARIES)
  if(_deps)
    foreach(d ${_deps})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
      _link_whole_visit(${d})
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY _LINK_WHOLE_ORDER ${lib})
endfunction()

function(link_whole target)
  set_property(GLOBAL PROPERTY _LINK_WHOLE_SEEN "")
  set_property(GLOBAL PROPERTY _LINK_WHOLE_ORDER "")
  foreach(lib ${ARGN})
    _link_whole_visit(${lib})
  endforeach()
  get_property(_order GLOBAL PROPERTY _LINK_WHOLE_ORDER)
  list(REVERSE _order)
  foreach(lib ${_order})
    set(_type "")
    set(_imported FALSE)
    if(TARGET ${lib})
      get_target_property(_type ${lib} TYPE)
      get_target_property(_imported ${lib} IMPORTED)
    endif()
    if(_type STREQUAL "STATIC_LIBRARY" AND NOT _imported)
      target_link_libraries(${target} PRIVATE ${lib})
      set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
    else()
      # Also what the libraries use, after them, so that none has to come again.
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# A GoogleTest program from every .cpp in the calling folder. Its tests carry
# the label "unit" (ctest -L unit runs only these).
#   area_tests(NAME test_host_core LIBS host_core ...)
function(area_tests)
  cmake_parse_arguments(A "" "NAME" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${A_NAME} ${_src})
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  link_whole(${A_NAME} ${A_LIBS})
  target_link_libraries(${A_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${A_NAME} PRIVATE PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${A_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "PROJECT_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS unit)
endfunction()


# A test that runs a built program (the runner, the editor), labelled "apps"
# so that `ctest -LE apps` leaves the slower program runs out. Takes
# add_test()'s arguments.
#   program_test(NAME game_plays_x COMMAND ${EXPECT} 0 "..." $<TARGET_FILE:game> ...)
function(program_test)
  cmake_parse_arguments(A "" "NAME" "" ${ARGN})
  add_test(${ARGN})
  set_tests_properties(${A_NAME} PROPERTIES LABELS apps)
endfunction()

# A shipped scene played by the runner with an input script of content/input
# until GOAL (default arrival) is active or SECONDS pass; the output must match
# every EXPECT pattern, and a line matching FAIL, when given, fails the test.
#   scene_run_test(NAME game_plays_the_lab SCENE lab INPUT lab_run SECONDS 14
#     FAIL "\\[error\\]" EXPECT "^scenes visited: lab -> arrival$" "^result: passed")
function(scene_run_test)
  cmake_parse_arguments(A "" "NAME;SCENE;INPUT;GOAL;SECONDS;FAIL" "EXPECT" ${ARGN})
  if(NOT A_GOAL)
    set(A_GOAL arrival)
  endif()
  list(POP_FRONT A_EXPECT first)
  set(more "")
  foreach(p IN LISTS A_EXPECT)
    list(APPEND more --and "${p}")
  endforeach()
  set(length "")
  if(A_SECONDS)
    set(length --seconds ${A_SECONDS})
  endif()
  set(content ${PROJECT_SOURCE_DIR}/content)
  program_test(NAME ${A_NAME}
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/apps/expect.sh 0 "${first}" ${more}
      $<TARGET_FILE:game> --data ${content} --scene ${content}/scenes/${A_SCENE}.json
      --input ${content}/input/${A_INPUT}.json --goal ${A_GOAL} ${length} --persistent @TMP@)
  if(A_FAIL)
    set_tests_properties(${A_NAME} PROPERTIES FAIL_REGULAR_EXPRESSION "${A_FAIL}")
  endif()
endfunction()
