# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).
#
# Every file of a package is dated SOURCE_DATE_EPOCH, where it is set, so
# that two builds of one commit make the same bytes; by default, the time of
# the commit built.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_DLIST_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_DLIST_SOURCE_DATE_EPOCH}")
endif()
#
# A .deb names the libraries the program needs in its Depends field, worked
# out by dpkg-shlibdeps, which reads the program with `file`. Without
# dpkg-shlibdeps, CPackDeb would quietly make a .deb with no Depends at all:
# stop instead, and name the Debian packages that are missing.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(dlist_missing "")
    find_program(dlist_dpkg_shlibdeps dpkg-shlibdeps)
    if(NOT dlist_dpkg_shlibdeps)
        list(APPEND dlist_missing "dpkg-dev (for dpkg-shlibdeps)")
    endif()
    find_program(dlist_file file)
    if(NOT dlist_file)
        list(APPEND dlist_missing "file")
    endif()
    if(dlist_missing)
        list(JOIN dlist_missing " and " dlist_missing)
        message(FATAL_ERROR "dlist: a .deb lists the libraries it needs, which takes the Debian packages "
            "${dlist_missing}; install them (apt-get install dpkg-dev file) and run cpack again")
    endif()
endif()
