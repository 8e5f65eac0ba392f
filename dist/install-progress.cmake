# Included while installing (install(CODE) in the root CMakeLists.txt, before
# the first rule): the install keeps its lists up to date as it goes, so one
# that fails part-way leaves behind what it did put in place.
#   TALVIX_MANIFEST_DIR  where cmake writes install_manifest[_COMPONENT].txt
# After every rule the manifest lists the files installed so far (cmake
# writes it only at the very end), and install_created_folders[_COMPONENT].txt
# the folders this install made (and the ones an earlier install from this
# build made under the same prefix that are still there): the uninstall
# removes those once they are empty, and never a folder that was there before.

if(CMAKE_INSTALL_COMPONENT)
  set(TALVIX_LIST_SUFFIX "_${CMAKE_INSTALL_COMPONENT}")
else()
  set(TALVIX_LIST_SUFFIX "")
endif()
set(TALVIX_MANIFEST "${TALVIX_MANIFEST_DIR}/install_manifest${TALVIX_LIST_SUFFIX}.txt")
set(TALVIX_FOLDER_LIST "${TALVIX_MANIFEST_DIR}/install_created_folders${TALVIX_LIST_SUFFIX}.txt")
set(TALVIX_INSTALL_ROOT "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

set(TALVIX_CREATED_FOLDERS "")
if(EXISTS "${TALVIX_FOLDER_LIST}")
  file(STRINGS "${TALVIX_FOLDER_LIST}" earlier)
  foreach(folder IN LISTS earlier)
    string(FIND "${folder}/" "${TALVIX_INSTALL_ROOT}/" at)
    if((at EQUAL 0 OR folder STREQUAL TALVIX_INSTALL_ROOT) AND IS_DIRECTORY "${folder}")
      list(APPEND TALVIX_CREATED_FOLDERS "${folder}")
    endif()
  endforeach()
endif()

# Before a rule that installs into DESTINATION (relative to the prefix),
# and for a folder's contents also into its subfolders as in SOURCE_FOLDER:
# notes each of those folders, and each above it, that is not there yet.
function(talvix_before_install destination source_folder)
  set(targets "${TALVIX_INSTALL_ROOT}/${destination}")
  if(source_folder)
    file(GLOB_RECURSE inside LIST_DIRECTORIES true RELATIVE "${source_folder}" "${source_folder}/*")
    foreach(entry IN LISTS inside)
      if(IS_DIRECTORY "${source_folder}/${entry}")
        list(APPEND targets "${TALVIX_INSTALL_ROOT}/${destination}/${entry}")
      endif()
    endforeach()
  endif()
  set(created ${TALVIX_CREATED_FOLDERS})
  foreach(folder IN LISTS targets)
    string(REGEX REPLACE "/+$" "" folder "${folder}")
    while(folder AND NOT EXISTS "${folder}")
      list(APPEND created "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES created)
  set(TALVIX_CREATED_FOLDERS ${created} PARENT_SCOPE)
endfunction()

# After a rule: both lists as they stand.
function(talvix_after_install)
  string(REPLACE ";" "\n" files "${CMAKE_INSTALL_MANIFEST_FILES}")
  file(WRITE "${TALVIX_MANIFEST}" "${files}")
  string(REPLACE ";" "\n" folders "${TALVIX_CREATED_FOLDERS}")
  file(WRITE "${TALVIX_FOLDER_LIST}" "${folders}\n")
endfunction()
