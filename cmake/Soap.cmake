# Generates gSOAP code from an operation table into the build tree and
# compiles it as its own library with its warnings silenced.
#   brindlet_soap_library(<target> CLIENT|SERVER <header>)
find_program(SOAPCPP2 soapcpp2 REQUIRED)

function(brindlet_soap_library target side header)
  if(side STREQUAL "CLIENT")
    set(flag -C)
    set(calls soapClient.cpp)
  else()
    set(flag -S)
    set(calls soapServer.cpp)
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  get_filename_component(stem ${header} NAME_WE)
  set(files ${dir}/soapStub.h ${dir}/soapH.h ${dir}/soapC.cpp ${dir}/${calls} ${dir}/${stem}.nsmap)
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${SOAPCPP2} ${flag} -L -x -w -1 -d ${dir} ${header}
    DEPENDS ${header}
    COMMENT "Generating SOAP ${side} code for ${target}"
    VERBATIM)
  add_library(${target} STATIC ${dir}/soapC.cpp ${dir}/${calls})
  target_compile_options(${target} PRIVATE -w)
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC PkgConfig::GSOAP)
endfunction()
