# hoop_library_properties(TARGET [LOADS_SIBLINGS] [HIDDEN])
#
# Run path: a target names only the folder it loads libraries of ours from:
# when it links a library beside it (LOADS_SIBLINGS), the built libraries'
# folder in the build tree and its own folder once installed; else none at
# all, so the loader finds the system's libraries from its cache without
# trying each of them in our folders first. (The installed path of a target
# that loads none would otherwise be reserved in the built one as empty
# entries, which the loader reads as the current folder.)
#
# HIDDEN: the target's code is compiled with hidden symbols, so calls inside
# it are direct and need no relocation when it is loaded; what it offers to
# others is marked for export where it is declared.
function(hoop_library_properties target)
  cmake_parse_arguments(arg "LOADS_SIBLINGS;HIDDEN" "" "" ${ARGN})
  if(arg_LOADS_SIBLINGS)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  else()
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "")
  endif()
  if(arg_HIDDEN)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
                                                VISIBILITY_INLINES_HIDDEN ON)
  endif()
endfunction()
