# Writes a C++ source that holds files as byte arrays, one accessor function per file.
#
#   cmake -DOUTPUT=<file.cpp> -DHEADER=<include path> -DASSETS=<Name=path;...> -P embed_assets.cmake
#
# Run at build time; the generated file is rewritten only when its text changes.

set(body "")
foreach(asset IN LISTS ASSETS)
  string(REGEX MATCH "^([A-Za-z0-9_]+)=(.+)$" matched "${asset}")
  if(NOT matched)
    message(FATAL_ERROR "embed_assets: '${asset}' is not Name=path")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  if(hex_length EQUAL 0)
    message(FATAL_ERROR "embed_assets: ${path} is empty")
  endif()
  # Sixteen bytes to a line keeps the generated file readable in a diff or a debugger.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line_of_bytes)
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")
  get_filename_component(file_name "${path}" NAME)
  string(APPEND body
    "// ${file_name}\n"
    "constexpr std::uint8_t k${name}[] = {\n    ${bytes}\n};\n"
    "std::span<const std::uint8_t> ${name}() { return k${name}; }\n\n")
endforeach()

string(CONCAT text "// Generated from the pictures in assets/ by embed_assets.cmake. Do not edit.\n\n"
            "#include \"${HEADER}\"\n\n"
            "namespace prank::assets {\n\n"
            "${body}"
            "}  // namespace prank::assets\n")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${text}" @ONLY)
