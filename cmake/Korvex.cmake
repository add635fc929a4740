# Helper functions shared by every folder.
#
# Every library is made by korvex_engine_library or korvex_ui_library. Each gets a
# place in the order of building (folders in KORVEX_FOLDERS order, an engine before
# the forms of its folder); at the end of configuring, korvex_check_engines() checks
# the link lists:
#  - every name is a library of this project, an imported target (Qt6::Core ...) or a
#    file path; an unknown name is an error instead of being passed to the linker;
#  - a library links only libraries made before it, and no side (purchase, sales,
#    stock, service) links another;
#  - an engine library reaches no widget library, and the build links every engine
#    library whole into a program without Qt Widgets (korvex_engine_check), so a widget
#    class used in an engine file fails the build;
#  - before a library compiles, its files are read (cmake/source_check.cmake): an
#    include from the folder of a library it does not link fails the build, and so
#    does a form's statement writing the work tables.

set_property(GLOBAL PROPERTY KORVEX_LIBRARY_COUNT 0)

function(_korvex_register name kind)
  get_property(n GLOBAL PROPERTY KORVEX_LIBRARY_COUNT)
  math(EXPR n "${n} + 1")
  set_property(GLOBAL PROPERTY KORVEX_LIBRARY_COUNT ${n})
  set_target_properties(${name} PROPERTIES KORVEX_ORDER ${n} KORVEX_KIND ${kind})
  set_property(GLOBAL APPEND PROPERTY KORVEX_LIBRARIES ${name})
endfunction()

# The folder a library is made from, relative to the source tree: what its files'
# includes name ("backoffice/documents/engine/worktables.h").
function(_korvex_folder name dir)
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  set_target_properties(${name} PROPERTIES KORVEX_FOLDER "${rel}")
endfunction()

# korvex_engine_library(<name> SOURCES ... LIBS ... [FOLDER dir])
# A GUI-free library: it may link Qt Core, Sql, Network and Gui, never Widgets.
function(korvex_engine_library name)
  cmake_parse_arguments(A "" "FOLDER" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES KORVEX_ENGINE ON KORVEX_LINKS "${A_LIBS}")
  _korvex_folder(${name} "${A_FOLDER}")
  korvex_warnings(${name})
  _korvex_register(${name} engine)
  set_property(GLOBAL APPEND PROPERTY KORVEX_ENGINE_TARGETS ${name})
endfunction()

# korvex_engine_group(<name> LIBS ...)
# One name for several engine libraries linked together (korvex_core: the core's folders).
function(korvex_engine_group name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${A_LIBS})
  set_target_properties(${name} PROPERTIES KORVEX_ENGINE ON KORVEX_LINKS "${A_LIBS}")
  _korvex_register(${name} group)
endfunction()

# korvex_ui_library(<name> SOURCES ... LIBS ...)
# A library of forms or form-kit pieces. Forms register themselves from their own
# files (KORVEX_REGISTER_FORM), so programs link these libraries whole.
function(korvex_ui_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LIBS} Qt6::Widgets)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES KORVEX_LINKS "${A_LIBS}")
  _korvex_folder(${name} "")
  korvex_warnings(${name})
  _korvex_register(${name} ui)
  set_property(GLOBAL APPEND PROPERTY KORVEX_UI_TARGETS ${name})
endfunction()

function(korvex_warnings name)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# korvex_test(<name> SOURCES ... LIBS ... [DB] [UI] [LABELS ...])
# A GoogleTest executable run by CTest. DB tests use the per-run PostgreSQL cluster;
# Tests of forms (any UI library in LIBS, or UI) link the widget part of the test
# support and run under a QApplication; GUI tests (painting without widgets) run under
# a QGuiApplication; the others under a QCoreApplication.
function(korvex_test name)
  cmake_parse_arguments(A "DB;UI;GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  # A test of anything made by korvex_ui_library is a test of forms.
  foreach(l IN LISTS A_LIBS)
    if(TARGET ${l})
      get_target_property(kind ${l} KORVEX_KIND)
      if(kind STREQUAL "ui")
        set(A_UI ON)
      endif()
    endif()
  endforeach()
  if(A_UI)
    add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/testmain_ui.cpp)
    target_link_libraries(${name} PRIVATE korvex_test_support_ui ${A_LIBS})
  elseif(A_GUI)
    add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/testmain_gui.cpp)
    target_link_libraries(${name} PRIVATE korvex_test_support Qt6::Gui ${A_LIBS})
  else()
    add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/testmain.cpp)
    target_link_libraries(${name} PRIVATE korvex_test_support ${A_LIBS})
  endif()
  set_target_properties(${name} PROPERTIES KORVEX_LINKS "${A_LIBS}")
  set_property(GLOBAL APPEND PROPERTY KORVEX_TESTS ${name})
  korvex_warnings(${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "KORVEX_TEST_CLUSTER=${CMAKE_BINARY_DIR}/test-cluster"
          "KORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "QT_LOGGING_RULES=qt.qpa.*=false")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${A_TIMEOUT} LABELS "${A_LABELS}")
  if(A_DB)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED korvex_cluster)
  endif()
endfunction()

# Engine libraries must not reach Qt Widgets through any library they link.
function(_korvex_links_widgets target out)
  set(found OFF)
  if(TARGET ${target})
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs)
      foreach(l IN LISTS libs)
        if(l MATCHES "Widgets|PrintSupport|Charts")
          set(found ON)
        elseif(TARGET ${l} AND NOT l MATCHES "^Qt6::")
          _korvex_links_widgets(${l} sub)
          if(sub)
            set(found ON)
          endif()
        endif()
      endforeach()
    endif()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The subsystems that build side by side on the document kit: none links another
# (what two of them share belongs in backoffice/documents).
set(KORVEX_SIDES backoffice/purchase backoffice/sales backoffice/stock backoffice/service)

# The side a library belongs to ("" for none): backoffice/sales for korvex_sales and
# korvex_sales_engine.
function(_korvex_side target out)
  set(side "")
  if(TARGET ${target})
    get_target_property(folder ${target} KORVEX_FOLDER)
    if(folder)
      foreach(s IN LISTS KORVEX_SIDES)
        if(folder STREQUAL s OR folder MATCHES "^${s}/")
          set(side ${s})
        endif()
      endforeach()
    endif()
  endif()
  set(${out} "${side}" PARENT_SCOPE)
endfunction()

# Checks one link list: known names only; project libraries made before `order`;
# no side links another side.
function(_korvex_check_links who order links)
  _korvex_side(${who} whoSide)
  foreach(l IN LISTS links)
    if(l MATCHES "::" OR IS_ABSOLUTE "${l}" OR l MATCHES "^-")
      continue()
    endif()
    if(NOT TARGET ${l})
      message(FATAL_ERROR "${who} links '${l}', which is no library of this build (misspelt name?)")
    endif()
    get_target_property(lo ${l} KORVEX_ORDER)
    if(lo AND order AND NOT lo LESS order)
      message(FATAL_ERROR "${who} links ${l}, which comes later in the order of building")
    endif()
    _korvex_side(${l} linkSide)
    if(whoSide AND linkSide AND NOT whoSide STREQUAL linkSide)
      message(FATAL_ERROR "${who} links ${l}: ${whoSide} and ${linkSide} build side by side; "
                          "what both use belongs in backoffice/documents")
    endif()
  endforeach()
endfunction()

# The project libraries `target` links, directly or through others.
function(_korvex_link_closure target out)
  set(seen ${${out}})
  get_target_property(links ${target} KORVEX_LINKS)
  foreach(l IN LISTS links)
    if(TARGET ${l} AND NOT l IN_LIST seen)
      get_target_property(order ${l} KORVEX_ORDER)
      if(order)
        list(APPEND seen ${l})
        _korvex_link_closure(${l} seen)
      endif()
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Reads each library's files before they compile (cmake/source_check.cmake).
function(_korvex_check_sources)
  get_property(libs GLOBAL PROPERTY KORVEX_LIBRARIES)
  set(known "")
  foreach(t IN LISTS libs)
    get_target_property(folder ${t} KORVEX_FOLDER)
    if(folder)
      list(APPEND known ${folder})
    endif()
  endforeach()
  foreach(t IN LISTS libs)
    get_target_property(folder ${t} KORVEX_FOLDER)
    if(NOT folder)
      continue()
    endif()
    set(closure "")
    _korvex_link_closure(${t} closure)
    set(allowed ${folder})
    foreach(l IN LISTS closure)
      get_target_property(f ${l} KORVEX_FOLDER)
      if(f)
        list(APPEND allowed ${f})
      endif()
    endforeach()
    get_target_property(srcs ${t} SOURCES)
    set(files "")
    foreach(s IN LISTS srcs)
      if(IS_ABSOLUTE ${s})
        set(p ${s})
      else()
        set(p ${CMAKE_SOURCE_DIR}/${folder}/${s})
      endif()
      if(p MATCHES "\\.(cpp|h)$" AND EXISTS ${p})
        list(APPEND files ${p})
      endif()
    endforeach()
    get_target_property(kind ${t} KORVEX_KIND)
    if(kind STREQUAL "ui")
      set(forms ON)
    else()
      set(forms OFF)
    endif()
    set(dir ${CMAKE_BINARY_DIR}/source_check)
    set(args ${dir}/${t}.cmake)
    set(stamp ${dir}/${t}.stamp)
    file(GENERATE OUTPUT ${args} CONTENT "set(LIB ${t})\nset(FILES \"${files}\")\nset(ALLOWED \"${allowed}\")\nset(KNOWN \"${known}\")\nset(FORMS ${forms})\nset(STAMP ${stamp})\n")
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DARGS=${args} -P ${CMAKE_SOURCE_DIR}/cmake/source_check.cmake
      DEPENDS ${files} ${args} ${CMAKE_SOURCE_DIR}/cmake/source_check.cmake
      COMMENT "Checking the includes of ${t}" VERBATIM)
    add_custom_target(${t}_source_check DEPENDS ${stamp})
    add_dependencies(${t} ${t}_source_check)
  endforeach()
endfunction()

function(korvex_check_engines)
  get_property(libs GLOBAL PROPERTY KORVEX_LIBRARIES)
  foreach(t IN LISTS libs)
    get_target_property(links ${t} KORVEX_LINKS)
    get_target_property(order ${t} KORVEX_ORDER)
    _korvex_check_links(${t} ${order} "${links}")
  endforeach()
  get_property(tests GLOBAL PROPERTY KORVEX_TESTS)
  foreach(t IN LISTS tests)
    get_target_property(links ${t} KORVEX_LINKS)
    _korvex_check_links(${t} "" "${links}")
  endforeach()

  _korvex_check_sources()

  get_property(engines GLOBAL PROPERTY KORVEX_ENGINE_TARGETS)
  foreach(e IN LISTS engines)
    _korvex_links_widgets(${e} bad)
    if(bad)
      message(FATAL_ERROR "engine library ${e} links a widget library; engines must stay GUI-free")
    endif()
  endforeach()
  # Every engine linked whole into a program without widgets: a widget class used in
  # an engine file leaves an undefined symbol and the build fails.
  set(whole "LINKER:--whole-archive")
  foreach(e IN LISTS engines)
    list(APPEND whole "$<TARGET_FILE:${e}>")
  endforeach()
  list(APPEND whole "LINKER:--no-whole-archive")
  add_executable(korvex_engine_check ${CMAKE_SOURCE_DIR}/cmake/engine_check.cpp)
  target_link_options(korvex_engine_check PRIVATE ${whole} "LINKER:--no-undefined")
  target_link_libraries(korvex_engine_check PRIVATE ${engines})
  add_dependencies(korvex_engine_check ${engines})
endfunction()

# korvex_link_forms(<target>): links every form library whole, so every form's
# registration (KORVEX_REGISTER_FORM) is kept.
function(korvex_link_forms target)
  get_property(forms GLOBAL PROPERTY KORVEX_UI_TARGETS)
  set(whole "LINKER:--whole-archive")
  foreach(lib IN LISTS forms)
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  list(APPEND whole "LINKER:--no-whole-archive")
  target_link_options(${target} PRIVATE ${whole})
  target_link_libraries(${target} PRIVATE ${forms})
  add_dependencies(${target} ${forms})
endfunction()
