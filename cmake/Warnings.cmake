# Warning flags for the project's own targets (not for third-party code).
function(vx3_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  if(VX3_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
