# The Debian release a package is built on, for its version and file name (tavorin_1.0.0+deb12_amd64.deb) and
# the distribution of its changelog entry.
#
# The rule: the release's number is VERSION_ID of /etc/os-release, which each stable release sets to its number
# ("12" in bookworm, "13" in trixie, without the point release that /etc/debian_version adds). Testing and
# unstable set no VERSION_ID (their /etc/debian_version reads "forky/sid"); there the number is the major
# version of the base-files package, which Debian numbers for the release being prepared (14.2 while forky is
# testing, as bookworm's is 12.4+deb12u11). So a package built on testing sorts above the one of the stable
# release before it: 1.0.0+deb13 < 1.0.0+deb14. The distribution is VERSION_CODENAME (bookworm, trixie, forky).
#
# tavorin_debian_release(NUMBER_VARIABLE CODENAME_VARIABLE OS_RELEASE_TEXT BASE_FILES_VERSION)
# In script mode, for the tests of the rule: cmake -DOS_RELEASE=FILE -DBASE_FILES=VERSION -P debian-release.cmake
# prints "NUMBER CODENAME".
function(tavorin_debian_release number_variable codename_variable os_release base_files_version)
  set(number "")
  set(codename "")
  string(REPLACE "\n" ";" lines "${os_release}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^VERSION_ID=\"?([0-9]+)")
      set(number ${CMAKE_MATCH_1})
    elseif(line MATCHES "^VERSION_CODENAME=\"?([a-z]+)\"?$")
      set(codename ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(number STREQUAL "" AND base_files_version MATCHES "^([0-9]+)([.+~].*)?$")
    set(number ${CMAKE_MATCH_1})
  endif()
  if(number STREQUAL "")
    message(FATAL_ERROR "Which Debian release is this? /etc/os-release has no VERSION_ID and base-files' "
                        "version '${base_files_version}' no number")
  endif()
  if(codename STREQUAL "")
    set(codename unstable)
  endif()
  set(${number_variable} ${number} PARENT_SCOPE)
  set(${codename_variable} ${codename} PARENT_SCOPE)
endfunction()

# The machine's own release.
function(tavorin_this_debian_release number_variable codename_variable)
  set(os_release "")
  foreach(file /etc/os-release /usr/lib/os-release)
    if(EXISTS ${file})
      file(READ ${file} os_release)
      break()
    endif()
  endforeach()
  execute_process(COMMAND dpkg-query -W -f=\${Version} base-files
                  OUTPUT_VARIABLE base_files OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  tavorin_debian_release(number codename "${os_release}" "${base_files}")
  set(${number_variable} ${number} PARENT_SCOPE)
  set(${codename_variable} ${codename} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(READ "${OS_RELEASE}" text)
  tavorin_debian_release(number codename "${text}" "${BASE_FILES}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${number} ${codename}")
endif()
