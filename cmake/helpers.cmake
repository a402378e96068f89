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
# With WIDE first, the classes hold every integer field as 64 bits: the width on the wire is the server's, and
# varints read alike at either width, so a peer whose numbers pass 2^31 arrives whole.
function(morvex_messages variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDE" "" "")
    set(sources)
    set(root ${PROJECT_SOURCE_DIR})
    if(arg_WIDE)
        set(root ${MORVEX_GENERATED_DIR}/wide)
        set(copies)
        foreach(definition IN LISTS arg_UNPARSED_ARGUMENTS)
            file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${definition})
            list(APPEND copies ${root}/${name})
        endforeach()
        list(JOIN arg_UNPARSED_ARGUMENTS "," files)
        add_custom_command(OUTPUT ${copies}
            COMMAND ${CMAKE_COMMAND} -D from=${PROJECT_SOURCE_DIR} -D to=${root} -D files=${files}
                -P ${PROJECT_SOURCE_DIR}/cmake/widen_messages.cmake
            DEPENDS ${arg_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/cmake/widen_messages.cmake
            COMMENT "Widening the integer fields of the messages" VERBATIM)
    endif()
    foreach(definition IN LISTS arg_UNPARSED_ARGUMENTS)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${definition})
        set(input ${root}/${name})
        cmake_path(REMOVE_EXTENSION name)
        set(outputs ${MORVEX_GENERATED_DIR}/${name}.pb.cc ${MORVEX_GENERATED_DIR}/${name}.pb.h)
        add_custom_command(OUTPUT ${outputs}
            COMMAND protobuf::protoc -I ${root} --cpp_out=${MORVEX_GENERATED_DIR} ${input}
            DEPENDS ${input}
            COMMENT "Generating the messages of ${name}.proto")
        list(APPEND sources ${outputs})
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()
