# Installs the program, its manual page and its licence, and describes the packages that
# cpack makes of them: .tar.gz and .deb on Unix, .zip on Windows.
include(GNUInstallDirs)

install(TARGETS dlist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(NOT WIN32)
    # The manual page's date: that of the commit built, where the source is a
    # Git checkout; otherwise today's, or SOURCE_DATE_EPOCH's where it is set.
    find_package(Git QUIET)
    set(DLIST_DATE "")
    set(dlist_commit_time "")
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs%n%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE dlist_commit OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE dlist_git_failed ERROR_QUIET)
        if(NOT dlist_git_failed AND dlist_commit MATCHES "^([0-9-]+)\n([0-9]+)$")
            set(DLIST_DATE ${CMAKE_MATCH_1})
            set(dlist_commit_time ${CMAKE_MATCH_2})
        endif()
    endif()
    if(NOT DLIST_DATE)
        string(TIMESTAMP DLIST_DATE "%Y-%m-%d" UTC)
        string(TIMESTAMP dlist_commit_time "%s" UTC)  # Outside Git: the time of configuring.
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/man/dlist.1.in ${PROJECT_BINARY_DIR}/dlist.1 @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/dlist.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "dlist maintainers")
# Who answers for a package, and where the project lives: give your own
# when you publish one.
set(DLIST_PACKAGE_CONTACT "dlist maintainers <maintainers@users.noreply.c-seed-b30996fe.example>"
    CACHE STRING "The Maintainer of the packages cpack makes: a name and an address")
set(DLIST_HOMEPAGE "" CACHE STRING "The project's home page, for the .deb's Homepage field (none if empty)")
set(CPACK_PACKAGE_CONTACT "${DLIST_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [=[
dlist builds a doubly linked list of integers from the numbers typed at its
prompt and, after every input, shows the list read forwards from its first
node and backwards from its last node, so that both link chains can be seen.
Ordinary numbers are appended, -2 deletes the first node and -1 ends the
input. It is meant for learning and demonstrating how a doubly linked list
works, at a terminal or through a pipe.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(DLIST_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DLIST_HOMEPAGE}")
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/DlistPackageChecks.cmake)
# The packages' files are dated as the commit built is (outside Git, as
# configuring was), unless SOURCE_DATE_EPOCH says otherwise (see
# DlistPackageChecks.cmake).
set(CPACK_DLIST_SOURCE_DATE_EPOCH "${dlist_commit_time}")

# What a .deb holds besides the install (DlistDebianFiles.cmake): the
# licence as a Debian copyright file, and a changelog.
if(NOT WIN32)
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE dlist_license)
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" dlist_holder "${dlist_license}")
    set(dlist_holder "${CMAKE_MATCH_1}")
    # The licence's text as a field's continuation lines: each indented by a
    # space, a blank line as " .".
    string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" dlist_terms "${dlist_license}")
    string(STRIP "${dlist_terms}" dlist_terms)
    string(REPLACE "\n\n" "\n.\n" dlist_terms "${dlist_terms}")
    string(REPLACE "\n" "\n " dlist_terms " ${dlist_terms}")
    file(WRITE ${PROJECT_BINARY_DIR}/debian/copyright
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: ${PROJECT_NAME}\n\n"
        "Files: *\nCopyright: ${dlist_holder}\nLicense: Expat\n${dlist_terms}\n")
    # Dated as the packages are: SOURCE_DATE_EPOCH, else the commit's time.
    if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND dlist_commit_time)
        set(ENV{SOURCE_DATE_EPOCH} ${dlist_commit_time})
        string(TIMESTAMP dlist_changed "%a, %d %b %Y %H:%M:%S +0000" UTC)
        unset(ENV{SOURCE_DATE_EPOCH})
    else()
        string(TIMESTAMP dlist_changed "%a, %d %b %Y %H:%M:%S +0000" UTC)
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog
        "${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
        "  * ${PROJECT_NAME} ${PROJECT_VERSION}: the console program, its manual page and its licence.\n\n"
        " -- ${DLIST_PACKAGE_CONTACT}  ${dlist_changed}\n")
    set(CPACK_DLIST_COPYRIGHT ${PROJECT_BINARY_DIR}/debian/copyright)
    set(CPACK_DLIST_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog)
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DlistDebianFiles.cmake)
endif()

include(CPack)
