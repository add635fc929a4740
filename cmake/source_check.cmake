# Run by the build for one library (see korvex_check_sources in Korvex.cmake), before
# its files compile. ARGS names a file that sets:
#   LIB      the library
#   FILES    its source files
#   ALLOWED  the folders it may include from: its own and those of every library it links
#   KNOWN    the folders of every library of this project
#   FORMS    ON for a library of forms
#   STAMP    the file to touch when every check passes
# Checks:
#  - an include of a project header whose folder is no library LIB links fails
#    (an upward include, or a sideways one between subsystems);
#  - a form's SQL that writes the work tables T_Table / T_Table1 fails: document lines
#    are written through WorkTables only.
cmake_minimum_required(VERSION 3.21)
include(${ARGS})
set(errors "")
foreach(f IN LISTS FILES)
  file(STRINGS ${f} incs REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"/]+\"")
  foreach(line IN LISTS incs)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)/[^\"/]+\".*$" "\\1" dir "${line}")
    if(dir IN_LIST KNOWN AND NOT dir IN_LIST ALLOWED)
      string(APPEND errors "${f}: includes \"${dir}/...\", a folder ${LIB} does not link\n")
    endif()
  endforeach()
  if(FORMS)
    file(STRINGS ${f} writes REGEX "([Ii][Nn][Ss][Ee][Rr][Tt][ \t]+[Ii][Nn][Tt][Oo]|[Uu][Pp][Dd][Aa][Tt][Ee]|[Dd][Ee][Ll][Ee][Tt][Ee][ \t]+[Ff][Rr][Oo][Mm])[ \t]+[Tt]_[Tt][Aa][Bb][Ll][Ee]1?([^A-Za-z0-9_]|$)")
    foreach(line IN LISTS writes)
      string(STRIP "${line}" line)
      string(APPEND errors "${f}: a form writes the work tables (${line}); call WorkTables\n")
    endforeach()
  endif()
endforeach()
if(errors)
  message(FATAL_ERROR "${errors}")
endif()
file(TOUCH ${STAMP})
