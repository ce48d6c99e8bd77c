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
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE DLIST_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE dlist_git_failed ERROR_QUIET)
        if(dlist_git_failed)
            set(DLIST_DATE "")
        endif()
    endif()
    if(NOT DLIST_DATE)
        string(TIMESTAMP DLIST_DATE "%Y-%m-%d" UTC)
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/man/dlist.1.in ${PROJECT_BINARY_DIR}/dlist.1 @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/dlist.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "dlist maintainers")
set(CPACK_PACKAGE_CONTACT "dlist maintainers <maintainers@users.noreply.c-seed-b30996fe.example>")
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
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/DlistPackageChecks.cmake)

include(CPack)
