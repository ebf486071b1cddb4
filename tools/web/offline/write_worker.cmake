# SPDX-License-Identifier: MIT
# Writes the page's offline worker: cmake -DPAGE=<page folder> -DTEMPLATE=<offline-worker.js.in>
# -P write_worker.cmake. Every file of the page is kept (the game scripts for ?script= are test
# material and are not); the version is a hash of their names and contents.
file(GLOB_RECURSE files RELATIVE ${PAGE} ${PAGE}/*)
list(FILTER files EXCLUDE REGEX "^(scripts/|offline-worker\\.js$)")
list(SORT files)
set(digest "")
set(names "\"./\"")
foreach(f ${files})
  file(SHA256 ${PAGE}/${f} one)
  string(APPEND digest "${f}:${one}\n")
  string(APPEND names ",\n  \"${f}\"")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 version)
set(PAGE_VERSION ${version})
set(PAGE_FILES "[\n  ${names}\n]")
configure_file(${TEMPLATE} ${PAGE}/offline-worker.js.tmp @ONLY)
# Only a changed worker is written, so an unchanged page keeps its version and the browser
# downloads nothing again.
file(COPY_FILE ${PAGE}/offline-worker.js.tmp ${PAGE}/offline-worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${PAGE}/offline-worker.js.tmp)
