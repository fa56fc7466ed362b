# Writes the configuration loader's fuzz seeds of the shipped data set: one
# input a table, its first byte picking that table the way the target reads
# it (index in the target's kTables, plus 47 to keep the byte printable), the
# rest the table's file. The largest tables are what the loader builds on
# several threads and in chunks of rows.
#   cmake -DHARNESS=<config_loader_fuzz.cpp> -DCONFIG=<assets/Config> -DOUT=<dir> -P config_seeds.cmake
file(READ ${HARNESS} _source)
string(REGEX MATCH "kTables = {[^}]*}" _list "${_source}")
string(REGEX MATCHALL "\"[A-Za-z]+\"" _names "${_list}")
list(LENGTH _names _count)
if(NOT _count EQUAL 47)
  message(FATAL_ERROR "config_seeds: found ${_count} table names in ${HARNESS}, expected 47")
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(_index 0)
foreach(_quoted ${_names})
  string(REPLACE "\"" "" _name ${_quoted})
  math(EXPR _byte "${_index} + 47")
  string(ASCII ${_byte} _first)
  file(READ ${CONFIG}/${_name}Config.json _text)
  file(WRITE ${OUT}/${_index}_${_name} "${_first}${_text}")
  math(EXPR _index "${_index} + 1")
endforeach()
