# Included while installing (install(CODE) in the root CMakeLists.txt, before
# the first rule): the install keeps its lists up to date as it goes, so one
# that fails part-way, even in the middle of a file, can be undone by
# scripts/uninstall.sh.
#   TALVIX_MANIFEST_DIR  where cmake writes install_manifest[_COMPONENT].txt
# Before every rule, the manifest lists the files installed so far and the
# ones the rule is about to put in place (cmake writes it only at the very
# end), and install_created_folders[_COMPONENT].txt the folders in the prefix
# this install made or is about to make (and the ones an earlier install from
# this build made there that are still there): the uninstall removes those
# once they are empty, and never a folder that was there before.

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

# Before a rule that puts PATHS (relative to the prefix) in place: notes each
# folder they go in, and each above it up to the prefix, that is not there
# yet, and writes both lists with the rule's files in the manifest already.
# (Folders above the prefix that the install makes stay: the uninstall
# touches nothing outside the prefix.)
function(talvix_before_install paths)
  set(created ${TALVIX_CREATED_FOLDERS})
  set(pending "")
  foreach(path IN LISTS paths)
    list(APPEND pending "${TALVIX_INSTALL_ROOT}/${path}")
    get_filename_component(folder "${TALVIX_INSTALL_ROOT}/${path}" DIRECTORY)
    while(NOT EXISTS "${folder}")
      list(APPEND created "${folder}")
      if(folder STREQUAL TALVIX_INSTALL_ROOT)
        break()
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES created)
  set(TALVIX_CREATED_FOLDERS ${created} PARENT_SCOPE)
  string(REPLACE ";" "\n" folders "${created}")
  file(WRITE "${TALVIX_FOLDER_LIST}" "${folders}\n")
  set(files ${CMAKE_INSTALL_MANIFEST_FILES} ${pending})
  list(REMOVE_DUPLICATES files)
  string(REPLACE ";" "\n" files "${files}")
  file(WRITE "${TALVIX_MANIFEST}" "${files}\n")
endfunction()
