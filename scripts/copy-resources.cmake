# Copies the shipped files (templates, sounds, help) next to the executable.
foreach(sub prints sound)
    if(EXISTS ${SRC}/${sub})
        file(COPY ${SRC}/${sub} DESTINATION ${DST})
    endif()
endforeach()
if(EXISTS ${SRC}/help.html)
    file(COPY ${SRC}/help.html DESTINATION ${DST})
endif()
