# Run by `cmake --install`: installs the desktop entry with Exec naming the program this install
# puts in place, by its full path under the prefix of the install (--prefix included), so that the
# desktop starts that copy whatever PATH holds. Set before it is included: tarvi_entry_source (the
# entry in the source tree), tarvi_entry_written (where the build keeps the written one),
# tarvi_bindir and tarvi_applications (the install's folders, relative to the prefix or absolute).
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(IS_ABSOLUTE "${tarvi_bindir}")
  set(program "${tarvi_bindir}/tarvi")
else()
  set(program "${prefix}/${tarvi_bindir}/tarvi")
endif()
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${program}")
endif()

# The Desktop Entry rules: a path with characters other than these is written in double quotes,
# in which ", `, $ and \ take a backslash; then, as in every value of the file, a backslash is
# written twice, and a % (a field code's mark) twice.
set(exec "${program}")
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
  string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${tarvi_entry_source}" entry)
set(source_entry "${entry}")
string(REPLACE "\nExec=tarvi\n" "\nExec=${exec}\n" entry "${entry}")
if(entry STREQUAL source_entry)
  message(FATAL_ERROR "${tarvi_entry_source} has no line Exec=tarvi to name the installed program in")
endif()
file(WRITE "${tarvi_entry_written}" "${entry}")
if(IS_ABSOLUTE "${tarvi_applications}")
  set(applications "${tarvi_applications}")
else()
  set(applications "${prefix}/${tarvi_applications}")
endif()
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${tarvi_entry_written}")
