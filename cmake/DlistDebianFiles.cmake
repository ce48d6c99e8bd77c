# Run by cpack after it installs into its staging folder and before it packs
# (CPACK_PRE_BUILD_SCRIPTS). A .deb holds what Debian's policy asks of a
# package, which lintian checks: its manual page compressed, and in
# usr/share/doc/dlist/ a copyright file and a changelog, compressed. gzip -n
# leaves out the file's name and time, so that two builds of one commit make
# the same package. The other packages are left as the install makes them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(dlist_gzip gzip REQUIRED)
set(dlist_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(dlist_doc "${dlist_root}/share/doc/dlist")
configure_file("${CPACK_DLIST_COPYRIGHT}" "${dlist_doc}/copyright" COPYONLY)
configure_file("${CPACK_DLIST_CHANGELOG}" "${dlist_doc}/changelog" COPYONLY)
foreach(dlist_file "${dlist_doc}/changelog" "${dlist_root}/share/man/man1/dlist.1")
    execute_process(COMMAND "${dlist_gzip}" -9nf "${dlist_file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
