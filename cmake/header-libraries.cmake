# The header-only libraries the stand-in platform uses: nlohmann-json (JSON
# output, package nlohmann-json3-dev) and CLI11 (command lines, package
# libcli11-dev). A native build finds them through their CMake packages. A
# cross build takes only their header folders, copied into the build tree:
# adding the build machine's /usr/include would put its C library's headers
# before the cross compiler's own.
if(CMAKE_CROSSCOMPILING)
  set(BRINDLE_HEADER_LIBRARIES ${CMAKE_BINARY_DIR}/header-libraries)
  foreach(folder nlohmann CLI)
    if(NOT EXISTS /usr/include/${folder})
      message(FATAL_ERROR "/usr/include/${folder} is missing: install nlohmann-json3-dev and libcli11-dev")
    endif()
    file(COPY /usr/include/${folder} DESTINATION ${BRINDLE_HEADER_LIBRARIES})
  endforeach()
  foreach(target nlohmann_json::nlohmann_json CLI11::CLI11)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${BRINDLE_HEADER_LIBRARIES})
  endforeach()
else()
  find_package(nlohmann_json 3 CONFIG REQUIRED)
  find_package(CLI11 2 CONFIG REQUIRED)
endif()
