# gdzc_library(NAME DIR LINKS...): a static library of every source in src/DIR.
function(gdzc_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.qrc)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# gdzc_test(NAME DIR [APP Core|Gui|Widgets] LINKS...): one GoogleTest executable of every source in
# tests/DIR. APP is the application object its main creates (Widgets when not given). Gui
# tests link the support for reading printed output, Widgets tests all the shared test support.
function(gdzc_test name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "APP" "")
  if(NOT arg_APP)
    set(arg_APP Widgets)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp
                         ${PROJECT_SOURCE_DIR}/tests/support/printers.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  # Every test source sees the printers of our value types before its own includes.
  target_compile_options(${name} PRIVATE
    "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/printers.h")
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock
                                        Qt6::Test)
  if(arg_APP STREQUAL "Core")
    target_compile_definitions(${name} PRIVATE GDZC_TEST_APP_CORE)
    target_link_libraries(${name} PRIVATE gdzc_text Qt6::Core)
  elseif(arg_APP STREQUAL "Gui")
    target_compile_definitions(${name} PRIVATE GDZC_TEST_APP_GUI)
    target_link_libraries(${name} PRIVATE test_support_gui gdzc_text Qt6::Gui)
  elseif(arg_APP STREQUAL "Widgets")
    target_link_libraries(${name} PRIVATE test_support)
  else()
    message(FATAL_ERROR "gdzc_test(${name}): APP is Core, Gui or Widgets, not ${arg_APP}")
  endif()
  target_compile_definitions(${name} PRIVATE
    GDZC_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GDZC_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
