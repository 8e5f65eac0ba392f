# Run while installing (install(CODE) in the root CMakeLists.txt), twice:
# first, before any file is copied, it only checks that the launcher can name
# the installed executable, so a prefix it cannot name leaves no file
# behind; then it writes the launcher with Exec= naming the executable as
# installed, CMAKE_INSTALL_PREFIX/TALVIX_BIN_INSTALL_DIR/talvix (the prefix
# without DESTDIR, so the package's launcher names /usr/games/talvix).
#   TALVIX_LAUNCHER_IN   the launcher template (@TALVIX_EXEC@)
#   TALVIX_LAUNCHER_OUT  the launcher to install; unset: check only

# A desktop entry is lines of key=value: a control character (a line end
# among them) cannot stand in a value at all.
foreach(code RANGE 1 127)
  if(code EQUAL 32)
    break()  # the printable characters start here; 127 is checked below
  endif()
  string(ASCII ${code} control)
  string(FIND "${CMAKE_INSTALL_PREFIX}" "${control}" at)
  if(at GREATER -1)
    message(FATAL_ERROR "Talvix: the install prefix holds a control character (code ${code}): the "
      "desktop launcher cannot name ${CMAKE_INSTALL_PREFIX}. Choose another prefix; nothing was installed.")
  endif()
endforeach()
string(ASCII 127 delete)
string(FIND "${CMAKE_INSTALL_PREFIX}" "${delete}" at)
if(at GREATER -1)
  message(FATAL_ERROR "Talvix: the install prefix holds a control character (code 127): the "
    "desktop launcher cannot name ${CMAKE_INSTALL_PREFIX}. Choose another prefix; nothing was installed.")
endif()

# CMake's own install steps read a backslash as a folder separator: the
# files would land elsewhere.
string(FIND "${CMAKE_INSTALL_PREFIX}" "\\" at)
if(at GREATER -1)
  message(FATAL_ERROR "Talvix: the install prefix holds a backslash, which the install would read as a "
    "folder separator: ${CMAKE_INSTALL_PREFIX}. Choose another prefix; nothing was installed.")
endif()

# The launcher and the uninstall need the prefix as a full path: a relative
# one (cmake --install build --prefix DIR) is the folder cmake's own steps
# copy into, DIR in the current folder, and one with . or .. in it is read
# as they read it. Set here, in the install's own scope, it is the prefix
# every later step installs into and lists. (Only now: the making absolute
# turns a backslash into a slash.)
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(NOT prefix STREQUAL CMAKE_INSTALL_PREFIX)
  message(STATUS "Talvix: the prefix ${CMAKE_INSTALL_PREFIX} is ${prefix}")
  set(CMAKE_INSTALL_PREFIX "${prefix}")
endif()
set(TALVIX_EXEC "${CMAKE_INSTALL_PREFIX}/${TALVIX_BIN_INSTALL_DIR}/talvix")

if(DEFINED TALVIX_LAUNCHER_OUT)
  # The Exec key, as the desktop entry format reads it: a path that holds a
  # reserved character goes in double quotes, inside which " ` $ and \ take a
  # backslash; a % is written %% (the field codes); and the whole value,
  # like every string value, writes each backslash as \\.
  set(exec "${TALVIX_EXEC}")
  if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(TALVIX_EXEC "${exec}")
  configure_file("${TALVIX_LAUNCHER_IN}" "${TALVIX_LAUNCHER_OUT}" @ONLY)
endif()
