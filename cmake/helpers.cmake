# Where the resource pack is built: beside the programs, which is where the client looks for it.
set(MORVEX_PACK_DIR ${CMAKE_BINARY_DIR}/res)

# The library headers that nearly every source file needs.
set(MORVEX_COMMON_HEADERS
    <algorithm> <array> <cmath> <deque> <functional> <map> <memory> <optional> <span> <string> <string_view>
    <unordered_map> <vector> <fmt/core.h>)
# And those of the files that handle messages or write the log.
set(MORVEX_MESSAGE_HEADERS
    <filesystem> <fstream> <fmt/printf.h> <google/protobuf/generated_message_reflection.h>
    <google/protobuf/generated_message_util.h> <google/protobuf/message.h> <google/protobuf/repeated_field.h>)

# Sets `variable` to every .cpp file below the current folder, so that adding a file needs no edit of the build.
function(morvex_sources variable)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

set(MORVEX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${MORVEX_GENERATED_DIR})

# Sets `variable` to the C++ generated from the .proto files that follow. a/b.proto is included as "a/b.pb.h".
function(morvex_messages variable)
    set(sources)
    foreach(definition IN LISTS ARGN)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${definition})
        cmake_path(REMOVE_EXTENSION name)
        set(outputs ${MORVEX_GENERATED_DIR}/${name}.pb.cc ${MORVEX_GENERATED_DIR}/${name}.pb.h)
        add_custom_command(OUTPUT ${outputs}
            COMMAND protobuf::protoc -I ${PROJECT_SOURCE_DIR} --cpp_out=${MORVEX_GENERATED_DIR} ${definition}
            DEPENDS ${definition}
            COMMENT "Generating the messages of ${name}.proto")
        list(APPEND sources ${outputs})
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()
