# Copies one pinned chart script into the build when its SHA-256 is the one
# recorded in the sums file; any other content stops the build and leaves
# no copy behind.
#   cmake -DSOURCE=<file> -DDEST=<file> -DSUMS=<sums file> -DNAME=<name> -P CopyPinnedScript.cmake
# The sums file holds lines "<sha256>  <name>".
foreach(_var SOURCE DEST SUMS NAME)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "CopyPinnedScript: ${_var} is not set")
  endif()
endforeach()

file(REMOVE "${DEST}")
file(STRINGS "${SUMS}" _lines REGEX "^[0-9a-f]+  ${NAME}$")
list(LENGTH _lines _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "${SUMS} records no single SHA-256 for ${NAME}")
endif()
string(REGEX REPLACE "^([0-9a-f]+)  .*$" "\\1" _expected "${_lines}")

if(NOT EXISTS "${SOURCE}")
  message(FATAL_ERROR "${SOURCE} is missing (scripts/install-deps.sh installs it)")
endif()
file(SHA256 "${SOURCE}" _actual)
if(NOT _actual STREQUAL _expected)
  message(FATAL_ERROR "${SOURCE} is not the pinned ${NAME}: SHA-256 ${_actual}, recorded ${_expected}")
endif()
file(COPY_FILE "${SOURCE}" "${DEST}")
