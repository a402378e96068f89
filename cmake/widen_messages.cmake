# cmake -D from=DIR -D to=DIR -D files=A,B -P widen_messages.cmake
# Copies each .proto file from `from` to the same place under `to` with its 32-bit integer fields made 64-bit.
# A copy that would not change is left alone, so that only the classes of a changed file are generated again.
string(REPLACE "," ";" files "${files}")
foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${from} ${file})
    file(READ ${file} text)
    string(REGEX REPLACE "(optional|repeated|required)([ \t]+)(u|s|)int32([ \t])" "\\1\\2\\3int64\\4" text "${text}")
    set(copy ${to}/${name})
    file(WRITE ${copy}.new "${text}")
    file(COPY_FILE ${copy}.new ${copy} ONLY_IF_DIFFERENT)
    file(REMOVE ${copy}.new)
endforeach()
