# qv_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#             [TIMEOUT <seconds>] [GEN_SCHEMA])
#
# One GoogleTest executable registered with ctest. A test that needs a running
# test server is labelled "server"; every other test keeps "unit". The
# sanitizer pass runs both.
# Tests that need a display run with the offscreen Qt platform.
# GEN_SCHEMA: the test runs the synthetic schema generator, which stands
# beside the checkout unless -DQV_GEN_SCHEMA names it; QV_GEN_SCHEMA in the
# test's environment names it at run time.
function(qv_add_test name)
  cmake_parse_arguments(T "GEN_SCHEMA" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_GEN_SCHEMA)
    set(generator ${PROJECT_SOURCE_DIR}/../shared/tools/gen-schema)
    if(QV_GEN_SCHEMA)
      set(generator ${QV_GEN_SCHEMA})
    endif()
    target_compile_definitions(${name} PRIVATE QV_GEN_SCHEMA="${generator}")
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(QV_SANITIZE)
    # The leak checker's tracer can crash at exit on a loaded machine.
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/lsan-retry $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# qv_add_schema_server_test(<name> <source> [any qv_add_test option...])
#
# A server test of one source that loads databases on the test server and
# compares, reads and changes them through the whole schema library.
function(qv_add_schema_server_test name source)
  qv_add_test(${name} SOURCES ${source}
    LIBS schema_compare schema_connect platform_fb platform_shell ZLIB::ZLIB
    LABELS server
    ${ARGN})
endfunction()
