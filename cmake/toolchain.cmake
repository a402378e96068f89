# Language level, warnings, sanitizers and the tools that keep rebuilds short.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Fused multiply-add would make one seed give different fights on different processors.
add_compile_options(-ffp-contract=off)
# Option records are filled with designated initialisers that name only what differs from the defaults.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# g++ 12 raises these inside the standard library's own strings and optionals.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Linked by everything that runs in the game or beside it. The pack builder stays fast by leaving it out.
add_library(morvex_sanitizers INTERFACE)
if(MORVEX_CHECKED)
    add_compile_options(-Werror)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    target_compile_options(morvex_sanitizers INTERFACE ${sanitizers} -fno-omit-frame-pointer)
    target_compile_definitions(morvex_sanitizers INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(morvex_sanitizers INTERFACE ${sanitizers})
endif()
