# The bench's exercises: copies of the list, each with one fault, made from
# their table (src/web/faults.json) by tools/make_faults.js with Node.js
# `node`, into `folder`: faults.h, one NAME.cpp a copy, and faults.js, the
# table as the page reads it. Sets `sources` in the caller to the copies'
# sources, which a target that compiles them lists. The web build and the
# quick loop's native compile of the web front end both make them so.
function(dlist_make_faults node folder sources)
    set(table ${PROJECT_SOURCE_DIR}/src/web/faults.json)
    execute_process(
        COMMAND ${node} -e "for (const f of require(process.argv[1]).faults) console.log(f.id.replace(/[^A-Za-z0-9]/g, '_'))"
            ${table}
        OUTPUT_VARIABLE names OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    string(REPLACE "\n" ";" names "${names}")
    set(copies "")
    foreach(name ${names})
        list(APPEND copies ${folder}/${name}.cpp)
    endforeach()
    add_custom_command(OUTPUT ${folder}/faults.h ${folder}/faults.js ${copies}
        COMMAND ${node} ${PROJECT_SOURCE_DIR}/tools/make_faults.js ${table} ${PROJECT_SOURCE_DIR}/src/core/list.h
            ${PROJECT_SOURCE_DIR}/src/core/list.cpp ${folder}
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_faults.js ${table} ${PROJECT_SOURCE_DIR}/src/core/list.h
            ${PROJECT_SOURCE_DIR}/src/core/list.cpp
        COMMENT "Making the exercises' copies of the list"
        VERBATIM)
    set(${sources} ${copies} PARENT_SCOPE)
endfunction()
