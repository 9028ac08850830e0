# Run by CPack on the staged files, before it builds the package: takes the compiler's version
# notes (sections .comment and .note) out of the stripped programs, as Debian strips its own.
find_program(QUENDRIX_STRIP NAMES strip REQUIRED)
# The staged files of each package lie in a folder of its own (its component's name).
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*"
     "${CPACK_TEMPORARY_DIRECTORY}/*${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
foreach(program IN LISTS programs)
    execute_process(
        COMMAND ${QUENDRIX_STRIP} --remove-section=.comment --remove-section=.note ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
