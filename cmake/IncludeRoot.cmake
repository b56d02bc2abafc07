# Each library has an include root of its own, under the build folder, that
# holds only its own headers under the name its users write:
#
#   talvo_include_root(app NAME app)
#     ${CMAKE_BINARY_DIR}/include/app/app/Shell.h -> <source>/app/Shell.h
#
# The root is the library's PUBLIC include folder, so a source sees the
# headers of its own library and of the libraries it links, and no others:
# a lower layer that reaches up for a higher one's header does not build.
#
#   NAME     the folder name in the includes ("fb" for "fb/Query.h"); left
#            out, the headers stand at the root itself ("UPrincipal.h")
#   FROM     the folder holding the headers (the current source folder if
#            left out)
#   HEADERS  the headers, relative to FROM (every *.h of FROM if left out;
#            the folders below it are other libraries' and are not taken)
function(talvo_include_root target)
  cmake_parse_arguments(R "" "NAME;FROM" "HEADERS" ${ARGN})
  if(NOT R_FROM)
    set(R_FROM ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT R_HEADERS)
    file(GLOB R_HEADERS CONFIGURE_DEPENDS RELATIVE ${R_FROM} ${R_FROM}/*.h)
  endif()

  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(folder ${root})
  if(R_NAME)
    set(folder ${root}/${R_NAME})
  endif()
  # Made afresh at every configuration, so a removed header leaves no link.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${folder})
  foreach(header IN LISTS R_HEADERS)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${R_FROM}/${header} ${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
