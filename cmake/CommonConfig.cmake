# One interface target carries the warnings and sanitizer flags for every library, tool and test.
add_library(liftdesk_flags INTERFACE)
target_compile_options(liftdesk_flags INTERFACE -Wall -Wextra)
if(LIFTDESK_WERROR)
  target_compile_options(liftdesk_flags INTERFACE -Werror)
endif()
target_compile_definitions(liftdesk_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)

# Product code is held to stricter warnings than the tests, benchmarks and fuzz harnesses around
# it: no hidden narrowing or sign change, no shadowed name, no C cast, no compiler extension.
# liftdesk_product_folder(FOLDER) gives them to every compiled target the folder defines, on its own
# sources only (PRIVATE: a test that includes a product header keeps the common flags). Qt's and
# the system's headers are system includes, so their code is not held to them.
set(LIFTDESK_PRODUCT_WARNINGS
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -pedantic)
function(liftdesk_product_folder folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE ${LIFTDESK_PRODUCT_WARNINGS})
    endif()
  endforeach()
endfunction()

if(LIFTDESK_SANITIZE)
  target_compile_options(liftdesk_flags INTERFACE
    -fsanitize=${LIFTDESK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(liftdesk_flags INTERFACE -fsanitize=${LIFTDESK_SANITIZE})
endif()

# The fuzz build: every library carries libFuzzer's coverage hooks (not its main) and the
# sanitizers, so a fuzzer sees the edges of the code under test and any undefined behaviour there
# stops the run as a finding. fuzz/ adds libFuzzer itself to its targets only.
if(LIFTDESK_WITH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz build needs clang: CXX=clang++ cmake -DLIFTDESK_WITH_FUZZ=ON ...")
  endif()
  set(LIFTDESK_FUZZ_SANITIZERS address,undefined)
  target_compile_options(liftdesk_flags INTERFACE
    -fsanitize=fuzzer-no-link,${LIFTDESK_FUZZ_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(liftdesk_flags INTERFACE -fsanitize=${LIFTDESK_FUZZ_SANITIZERS})
endif()

find_package(Threads REQUIRED)
target_link_libraries(liftdesk_flags INTERFACE Threads::Threads)

# The command-line programs' C++ runtime: shared, as a distribution's packages take it (libstdc++6
# gets its security updates there). ON links it into liftctl and liftdesk-sim instead: a start about
# 0.5 ms faster (make bench: BM_LiftctlGetVsMinimalC), for copies made outside a distribution.
option(LIFTDESK_STATIC_CXX_RUNTIME "Link the C++ runtime into liftctl and liftdesk-sim" OFF)
add_library(liftdesk_tool_runtime INTERFACE)
if(LIFTDESK_STATIC_CXX_RUNTIME AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_link_options(liftdesk_tool_runtime INTERFACE -static-libstdc++ -static-libgcc)
endif()

# liftdesk_expose_folder(TARGET FOLDER): TARGET, and whatever links it, sees FOLDER's headers as
# "FOLDER/name.h" and no other folder's. Each folder gets an include root of its own in the build
# tree holding one link to the folder, so a library that does not link FOLDER's library cannot
# include its headers: a forbidden include fails to compile.
function(liftdesk_expose_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
