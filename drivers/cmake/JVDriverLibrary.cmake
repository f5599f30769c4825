# Building PLC driver libraries from the common skeleton.
#
# jv_driver_library(<name>
#     SOURCES <protocol class sources...>
#     VERSION <a.b.c.d> DESCRIPTION <file description>
#     IMAGES <image name> <general size> <major.minor.patch> <S-record size> ...
#     [CLASSIC]                  older interface generation: no terminal entry points
#                                and no S-record images
#     [EXTRA_EXPORTS <names...>] exports beyond the common ones (ld_SupportsMewIONaming,
#                                the two Supports entry points of the Paldor family)
#     [NO_ITOA]                  the library does not export itoa
#     [EXCLUDE_EXPORTS <names>]  leaves common entry points out (test libraries only)
#     [LIBS <targets...>]        routines of other families the library carries
#                                (static libraries built with jv_driver_routines)
#     [VERSION_ENTRIES <key> <value> ...]  further texts of the version block
#     [ROW <n>]                  the row of the sources' library table that this
#                                library is (JV_DRIVER_ROW), for libraries that
#                                share one source and differ only in data
#     [TEST]                     a test library: not part of the delivered set
#     [OUTPUT_DIRECTORY <dir>])
#
# Each library is a shared object named <name>.so (no "lib" prefix) that
# exports exactly its ld_* entry points, unmangled. Its terminal driver images
# are generated with the exact sizes and version bytes given (an S-record
# size of 0 means none), unless JV_DRIVER_IMAGES_DIR holds delivered files
# <dir>/<name>/<image name>.1111 and .1112, which are embedded instead. The
# version block lists the generated images under "GeneratedDriverImages", so
# that the driver download can refuse to send them to a terminal.
#
# jv_driver_library_variant(<new name> FROM <name> [CLASSIC] [VERSION ...]
#     [EXTRA_EXPORTS ...] [EXCLUDE_EXPORTS ...] OUTPUT_DIRECTORY <dir>)
# builds another library from the same sources and tables (for tests).
#
# The global property JV_DRIVER_LIBRARIES lists the delivered libraries.

set(JV_DRIVER_IMAGES_DIR "" CACHE PATH
    "Folder of delivered terminal driver images (<library>/<image name>.1111 and .1112)")
set(JV_DRIVER_OUTPUT_DIR ${CMAKE_BINARY_DIR}/lib/drivers CACHE INTERNAL
    "Folder of the delivered driver libraries")

function(_jv_driver_exports out classic)
  set(common
    ld_Init ld_Exit ld_SetAppFlags ld_GetAppFlags ld_GetLastError ld_GetLastErrorText
    ld_GetVendor ld_GetBrandName ld_GetNoOfProtocols ld_GetProtocol ld_FindProtocol
    ld_FindProtocolUI ld_GetNoOfPLCModels ld_GetPLCModel ld_FindPLCModel ld_FindPLCModelUI
    ld_SelectPLCModel ld_GetSelectedPLCModel ld_IsFunctionSupported ld_IsFunctionValidOnPort
    ld_GetInterfaceVersions ld_GetDriverInfo ld_GetDriverBinarySize ld_GetDriverBinary
    ld_SetLanguage ld_GetLanguage ld_ValidateIO ld_IOToConvNotation ld_IOFromConvNotation
    ld_SubtractIO ld_AddIO ld_CmpIO ld_IsDatatypeSupported ld_GetDatatypeString
    ld_GetDefaultDatatype ld_IsDigital ld_IsAnalog ld_AddressBase ld_MaxLenAddress ld_SplitIO
    ld_BuildIO ld_ION_IsIONamingEnabled ld_ION_NameToIO ld_ION_IOToName ld_ION_IOToComment
    ld_ION_NameGetDatatype ld_ION_IOFindGE ld_ION_IOFindFirst ld_ION_IOFindNext
    ld_ION_IOFindPrev ld_ION_IOFindLast ld_ION_IOFindCurr ld_ION_NameFindGE
    ld_ION_NameFindFirst ld_ION_NameFindNext ld_ION_NameFindPrev ld_ION_NameFindLast
    ld_ION_NameFindCurr ld_NeedsCompoundValidate ld_CompoundClear ld_CompoundAddIO
    ld_CompoundValidate ld_GetNCompoundValidateErrors ld_GetCompoundValidationError ld_IOEntry
    ld_Configure ld_IsResourceUsed ld_CanRunWithResources ld_SetDefaultConfiguration
    ld_GetNoOfConfigurationStrings ld_GetConfigurationString ld_StartConfigurationStrings
    ld_SetConfigurationString ld_EndConfigurationStrings ld_GetConfigurationTransactionStringLen
    ld_GetConfigurationTransactionString ld_SetConfigurationTransactionString
    ld_GetDefaultSerialCommPar ld_BWC_GetPLCPortParameters ld_BWC_SetPLCPortParameters
    ld_BWC_GetPaldorIONaming ld_BWC_SetPaldorIONaming ld_BWC_TerminalSupportsPreset
    ld_GetDefaultClockIO ld_GetBitmaps ld_TerminalSupportsLoadableDrivers ld_GetDatatypeInfo
    ld_ShowHelp)
  if(NOT classic)
    list(APPEND common ld_GetDriverSupportsTerminal ld_GetDriverBinarySizeForTerminal
                       ld_GetDriverBinaryForTerminal)
  endif()
  set(${out} ${common} PARENT_SCOPE)
endfunction()

function(_jv_driver_library_build name)
  cmake_parse_arguments(ARG "CLASSIC;NO_ITOA;TEST" "VERSION;DESCRIPTION;OUTPUT_DIRECTORY;ROW"
                        "SOURCES;IMAGES;EXTRA_EXPORTS;EXCLUDE_EXPORTS;LIBS;VERSION_ENTRIES" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${JV_DRIVER_OUTPUT_DIR})
  endif()
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${name}_generated)

  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${JV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} jv_driver_skeleton jv_platform Qt6::Widgets)
  if(NOT "${ARG_ROW}" STREQUAL "")
    target_compile_definitions(${name} PRIVATE JV_DRIVER_ROW=${ARG_ROW})
  endif()

  # Driver images: delivered files or generated ones.
  set(resources "")
  set(generated_names "")
  set(images ${ARG_IMAGES})
  list(LENGTH images n)
  math(EXPR rest "${n} % 4")
  if(NOT rest EQUAL 0)
    message(FATAL_ERROR "jv_driver_library(${name}): IMAGES takes groups of name, size, version, S-record size")
  endif()
  while(images)
    list(POP_FRONT images image size version srec)
    string(REPLACE "." ";" vparts "${version}")
    list(GET vparts 0 vmajor)
    list(GET vparts 1 vminor)
    list(GET vparts 2 vpatch)
    set(types 1111)
    if(NOT ARG_CLASSIC AND srec GREATER 0)
      list(APPEND types 1112)
    endif()
    foreach(type IN LISTS types)
      set(delivered "${JV_DRIVER_IMAGES_DIR}/${name}/${image}.${type}")
      if(JV_DRIVER_IMAGES_DIR AND EXISTS "${delivered}")
        set(file "${delivered}")
      else()
        set(file ${gen}/${image}.${type})
        if(type EQUAL 1111)
          set(tool_args 1111 ${file} ${size} ${vmajor} ${vminor} ${vpatch})
        else()
          string(TOLOWER "${name}" lower)
          set(tool_args 1112 ${file} ${srec} ${lower})
        endif()
        add_custom_command(OUTPUT ${file}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
          COMMAND jv_driver_image ${tool_args}
          DEPENDS jv_driver_image
          COMMENT "Driver image ${image}.${type} of ${name}" VERBATIM)
        list(APPEND generated_names "${image}.${type}")
      endif()
      list(APPEND resources "${type}|${image}|${file}")
    endforeach()
  endwhile()

  set(asm "")
  set(table "")
  set(decls "")
  set(i 0)
  set(files "")
  foreach(res IN LISTS resources)
    string(REPLACE "|" ";" parts "${res}")
    list(GET parts 0 type)
    list(GET parts 1 image)
    list(GET parts 2 file)
    list(APPEND files ${file})
    string(APPEND asm
      "    \".balign 16\\n\"\n    \"jv_res_${i}_begin:\\n\"\n    \".incbin \\\"${file}\\\"\\n\"\n    \"jv_res_${i}_end:\\n\"\n")
    string(APPEND decls "__attribute__((visibility(\"hidden\"))) extern const uint8_t jv_res_${i}_begin[], jv_res_${i}_end[];\n")
    string(APPEND table
      "    {${type}, \"${image}\", jv_res_${i}_begin, static_cast<uint32_t>(jv_res_${i}_end - jv_res_${i}_begin)},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  set(res_cpp ${gen}/resources.cpp)
  file(GENERATE OUTPUT ${res_cpp} CONTENT
"// Generated by jv_driver_library: the driver images of ${name}.
#include \"drivers/skeleton/LdResources.h\"

__asm__(\".pushsection .rodata.jv_driver_images,\\\"a\\\"\\n\"
${asm}    \".popsection\\n\");

extern \"C\" {
${decls}}

extern const LdResource kLdResources[] = {
${table}    {0, \"\", nullptr, 0}};
extern const size_t kLdResourceCount = ${i};
")
  target_sources(${name} PRIVATE ${res_cpp} ${files})
  set_source_files_properties(${res_cpp} PROPERTIES OBJECT_DEPENDS "${files}")
  set_source_files_properties(${files} PROPERTIES HEADER_FILE_ONLY ON GENERATED ON)

  # Exports.
  _jv_driver_exports(exports "${ARG_CLASSIC}")
  if(NOT ARG_NO_ITOA)
    list(APPEND exports itoa)
  endif()
  list(APPEND exports ${ARG_EXTRA_EXPORTS})
  if(ARG_EXCLUDE_EXPORTS)
    list(REMOVE_ITEM exports ${ARG_EXCLUDE_EXPORTS})
  endif()
  list(JOIN exports ";\n    " export_lines)
  set(map ${gen}/exports.map)
  file(GENERATE OUTPUT ${map} CONTENT "{\n  global:\n    ${export_lines};\n  local: *;\n};\n")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${map}" ${JV_LINK_NO_UNDEFINED})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})

  set(entries ${ARG_VERSION_ENTRIES})
  if(generated_names)
    list(JOIN generated_names " " generated_text)
    list(APPEND entries GeneratedDriverImages "${generated_text}")
  endif()
  jv_version_block(${name} VERSION ${ARG_VERSION} DESCRIPTION "${ARG_DESCRIPTION}" ENTRIES ${entries})
endfunction()

# Turns the parsed ARG_* variables of a driver library back into arguments.
macro(_jv_driver_args out)
  set(${out} SOURCES ${ARG_SOURCES} IMAGES ${ARG_IMAGES} DESCRIPTION "${ARG_DESCRIPTION}"
             VERSION ${ARG_VERSION} EXTRA_EXPORTS ${ARG_EXTRA_EXPORTS}
             EXCLUDE_EXPORTS ${ARG_EXCLUDE_EXPORTS} LIBS ${ARG_LIBS}
             VERSION_ENTRIES ${ARG_VERSION_ENTRIES})
  foreach(flag CLASSIC NO_ITOA TEST)
    if(ARG_${flag})
      list(APPEND ${out} ${flag})
    endif()
  endforeach()
  if(ARG_OUTPUT_DIRECTORY)
    list(APPEND ${out} OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  endif()
  if(NOT "${ARG_ROW}" STREQUAL "")
    list(APPEND ${out} ROW ${ARG_ROW})
  endif()
endmacro()

# jv_driver_routines(<target> SOURCES <sources...> [LIBS <targets...>])
# builds routines that several driver libraries carry (an address reader, a
# settings page) once, as a static library for the LIBS of jv_driver_library.
function(jv_driver_routines target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${JV_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} Qt6::Widgets)
endfunction()

function(jv_driver_library name)
  cmake_parse_arguments(ARG "CLASSIC;NO_ITOA;TEST" "VERSION;DESCRIPTION;OUTPUT_DIRECTORY;ROW"
                        "SOURCES;IMAGES;EXTRA_EXPORTS;EXCLUDE_EXPORTS;LIBS;VERSION_ENTRIES" ${ARGN})
  set(sources "")
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${abs})
  endforeach()
  set(ARG_SOURCES ${sources})
  _jv_driver_args(args)
  set_property(GLOBAL PROPERTY JV_DRIVER_ARGS_${name} "${args}")
  if(NOT ARG_TEST)
    set_property(GLOBAL APPEND PROPERTY JV_DRIVER_LIBRARIES ${name})
  endif()
  _jv_driver_library_build(${name} ${args})
endfunction()

function(jv_driver_library_variant name)
  cmake_parse_arguments(VAR "CLASSIC" "FROM;VERSION;OUTPUT_DIRECTORY" "EXTRA_EXPORTS;EXCLUDE_EXPORTS" ${ARGN})
  get_property(stored GLOBAL PROPERTY JV_DRIVER_ARGS_${VAR_FROM})
  if(NOT stored)
    message(FATAL_ERROR "jv_driver_library_variant(${name}): no driver library ${VAR_FROM}")
  endif()
  cmake_parse_arguments(ARG "CLASSIC;NO_ITOA;TEST" "VERSION;DESCRIPTION;OUTPUT_DIRECTORY;ROW"
                        "SOURCES;IMAGES;EXTRA_EXPORTS;EXCLUDE_EXPORTS;LIBS;VERSION_ENTRIES" ${stored})
  set(ARG_TEST ON)
  if(VAR_CLASSIC)
    set(ARG_CLASSIC ON)
  endif()
  if(VAR_VERSION)
    set(ARG_VERSION ${VAR_VERSION})
  endif()
  list(APPEND ARG_EXTRA_EXPORTS ${VAR_EXTRA_EXPORTS})
  list(APPEND ARG_EXCLUDE_EXPORTS ${VAR_EXCLUDE_EXPORTS})
  set(ARG_OUTPUT_DIRECTORY ${VAR_OUTPUT_DIRECTORY})
  _jv_driver_args(args)
  _jv_driver_library_build(${name} ${args})
endfunction()
