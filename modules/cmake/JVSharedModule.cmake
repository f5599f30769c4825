# jv_shared_module(<name> SOURCES <files...> EXPORTS <names...>
#                  VERSION <a.b.c.d> DESCRIPTION <text> [DEPS <targets...>])
#
# A module of the system: a shared object <name>.so (no "lib" prefix) in the
# build tree's lib/modules folder that exports exactly the given names,
# unmangled; the libraries it links statically stay inside it. Modules it
# links by import are found next to it. Like every library of the system it
# carries a version block. `cmake --install` puts it in lib/jvq/modules.
include(${PROJECT_SOURCE_DIR}/drivers/cmake/JVVersionBlock.cmake)

set(JV_MODULE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/lib/modules CACHE INTERNAL "Folder of the delivered modules")

function(jv_shared_module name)
  cmake_parse_arguments(ARG "" "VERSION;DESCRIPTION" "SOURCES;EXPORTS;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${JV_MODULE_OUTPUT_DIR}
    BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${JV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  list(JOIN ARG_EXPORTS ";\n    " export_lines)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}_exports.map)
  file(GENERATE OUTPUT ${map} CONTENT "{\n  global:\n    ${export_lines};\n  local: *;\n};\n")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${map}" ${JV_LINK_NO_UNDEFINED})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  jv_version_block(${name} VERSION ${ARG_VERSION} DESCRIPTION "${ARG_DESCRIPTION}")
  # Installed together, so that a module finds the ones it links by import;
  # the program registers them from there at its start.
  include(GNUInstallDirs)
  install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/jvq/modules)
endfunction()
