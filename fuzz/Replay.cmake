# Every fuzz target, built without libFuzzer, replays its kept corpus, the kept findings and the
# test fixtures as a test: a property the fuzzer once broke stays checked in every build.
add_library(quorvantix_fuzzreplay STATIC ${CMAKE_SOURCE_DIR}/fuzz/FuzzSupport.cpp ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
target_link_libraries(quorvantix_fuzzreplay PUBLIC quorvantix_core)
target_include_directories(quorvantix_fuzzreplay PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
foreach(src ${fuzz_sources})
  get_filename_component(name ${src} NAME_WE)
  add_executable(replay_${name} ${src})
  target_link_libraries(replay_${name} PRIVATE quorvantix_fuzzreplay)
  add_test(NAME replay_${name} COMMAND replay_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name} ${CMAKE_SOURCE_DIR}/tests/data)
  set_tests_properties(replay_${name} PROPERTIES ENVIRONMENT "${test_environment}" TIMEOUT 300)
endforeach()
