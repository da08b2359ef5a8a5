# Each source folder is a layer, and a target sees only the layers it links. A layer's include
# root (build/layers/<folder>/) holds nothing but a link to that folder, so "#include
# "folder/file.h"" resolves only for a folder that the target itself belongs to or links: a layer
# that reaches upward fails to build.
#
#   brontelix_layer(target folder)    the target belongs to `folder`; linking it gives its root
#   brontelix_layer_root(var folder)  the root of `folder`, for programs that compile sources directly

function(brontelix_layer_root var folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${var} ${root} PARENT_SCOPE)
endfunction()

function(brontelix_layer target folder)
  brontelix_layer_root(root ${folder})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
