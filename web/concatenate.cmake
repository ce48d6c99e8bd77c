# cmake -DOUTPUT=file -DINPUTS=a|b|c -P concatenate.cmake
# Writes the files INPUTS (separated by |) one after another to OUTPUT, each
# ended by a newline, so that a last line comment cannot run into the next.
string(REPLACE "|" ";" inputs "${INPUTS}")
file(WRITE "${OUTPUT}" "")
foreach(input IN LISTS inputs)
    file(READ "${input}" text)
    file(APPEND "${OUTPUT}" "${text}\n")
endforeach()
