# Registers the classes of an in-process library with the automation host.
#   cmake -DHOST=hoopauto -DLIBRARY=lib.so -DSHARED_FOLDER=dir [-DREQUIRED=ON]
#         -P RegisterLibrary.cmake
# SHARED_FOLDER is the folder of the libraries: their registry there is read
# by every user, before their own, so a program always runs the libraries it
# came with and a user who never registered anything still reaches them.
# Under DESTDIR (a staged install) the registry names the libraries by the
# places they will have once the stage is unpacked.
# A failure stops only a REQUIRED registration; a build goes on without it.

function(report text)
  if(REQUIRED)
    message(FATAL_ERROR "${text}")
  else()
    message(WARNING "${text}")
  endif()
endfunction()

if(SHARED_FOLDER)
  # The host writes the registry of $XDG_DATA_HOME/hoopview; pointed at the
  # library folder, that is the shared registry beside the libraries.
  set(ENV{XDG_DATA_HOME} ${SHARED_FOLDER})
  execute_process(COMMAND ${HOST} /regserver ${LIBRARY} RESULT_VARIABLE result)
  set(registry ${SHARED_FOLDER}/hoopview/com-registry)
  if(NOT result EQUAL 0 OR NOT EXISTS ${registry})
    report("${LIBRARY} was not registered for all users in ${registry}")
    return()
  endif()
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    file(REAL_PATH "$ENV{DESTDIR}" stage)
    file(READ ${registry} text)
    string(REPLACE "\t${stage}/" "\t/" text "${text}")
    file(WRITE ${registry} "${text}")
  endif()
  # Every user reads it; only its owner writes it.
  file(CHMOD ${SHARED_FOLDER}/hoopview DIRECTORY_PERMISSIONS
       OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(CHMOD ${registry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
