# SPDX-License-Identifier: MIT
# Checks that each folder of the game includes only the folders its layer may use, and that
# outside libraries are reached through platform/ alone.
#   cmake -DROOT=<source dir> -P cmake/check_layering.cmake
# Fails with one line per offending include: file, line, what it includes and what is allowed.

# folder -> folders it may include (itself always). The engine includes no game code, core/ no
# editor; the save/load window reaches the scene editor through an interface of its own; the
# avatar editor is opened from the scene editor, never the other way round, and capture sits on top.
# The tutorials know no editor (an editor shows its tutorial's window; the tutorial reads only the
# global state). Every allowance goes one way: a pair allowed both ways is refused below, since a
# cycle between two folders would pass.
set(allowed_platform  "platform")
set(allowed_core      "platform")
set(allowed_catalogue "platform")
set(allowed_storage   "platform")
set(allowed_help      "platform;core")
set(allowed_avatar    "platform;catalogue;storage;core;help")
set(allowed_scene     "platform;catalogue;storage;core;avatar;help")
set(allowed_capture   "platform;catalogue;storage;core;avatar;scene;help")
set(allowed_app       "platform;core;catalogue;storage;avatar;scene;capture;help")
set(folders platform core catalogue storage avatar scene capture help app)

# Outside libraries only the engine includes (angle-bracket headers beginning so).
set(outside_prefixes SDL nlohmann sqlite3 pango cairo glib gobject fontconfig ft2build freetype harfbuzz
    librsvg box2d turbojpeg jpeglib png gif_lib zlib)

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source dir>")
endif()
get_filename_component(ROOT ${ROOT} ABSOLUTE)

set(faults "")
foreach(folder ${folders})
  foreach(other ${allowed_${folder}})
    list(FIND allowed_${other} ${folder} back)
    if(NOT other STREQUAL folder AND back GREATER -1)
      list(APPEND faults "the table allows ${folder}/ and ${other}/ to include each other")
    endif()
  endforeach()
endforeach()
set(checked 0)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"/]+)/[^\"]*\"")
        set(target ${CMAKE_MATCH_1})
        if(target STREQUAL folder)
          continue()
        endif()
        list(FIND folders ${target} known)
        list(FIND allowed_${folder} ${target} ok)
        if(known GREATER -1 AND ok EQUAL -1)
          list(APPEND faults "${source}: ${line} (${folder}/ may include: ${allowed_${folder}})")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>/.]+)" AND NOT folder STREQUAL "platform")
        set(header ${CMAKE_MATCH_1})
        foreach(prefix ${outside_prefixes})
          if(header MATCHES "^${prefix}")
            list(APPEND faults "${source}: ${line} (outside libraries are reached through platform/)")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${count} include(s) break the layering:\n  ${text}")
endif()
message(STATUS "layering holds in ${checked} files")
