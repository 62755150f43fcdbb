# Registers the built library for this user with the automation host; a
# failure (a home folder that cannot be written to) is reported, not fatal.
execute_process(COMMAND ${HOST} /regserver ${LIBRARY} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "${LIBRARY} was not registered for this user")
endif()
