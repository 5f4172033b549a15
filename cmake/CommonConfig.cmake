# One interface target carries the warnings and sanitizer flags for every library, tool and test.
add_library(liftdesk_flags INTERFACE)
target_compile_options(liftdesk_flags INTERFACE -Wall -Wextra)
target_compile_definitions(liftdesk_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)

if(LIFTDESK_SANITIZE)
  target_compile_options(liftdesk_flags INTERFACE
    -fsanitize=${LIFTDESK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(liftdesk_flags INTERFACE -fsanitize=${LIFTDESK_SANITIZE})
endif()

find_package(Threads REQUIRED)
target_link_libraries(liftdesk_flags INTERFACE Threads::Threads)
