# cmake -DREADME=FILE -DCODE=FILE -P readme_example.cmake: fails unless the README's code block
# marked "<!-- first story: ... -->" is the code between "// README: begin" and
# "// README: end" in CODE, line for line.
file(READ ${README} readme)
file(READ ${CODE} code)
string(FIND "${readme}" "<!-- first story:" at)
if(at LESS 0)
  message(FATAL_ERROR "${README} has no block marked <!-- first story: ... -->")
endif()
string(SUBSTRING "${readme}" ${at} -1 readme)
string(FIND "${readme}" "```cpp\n" open)
string(SUBSTRING "${readme}" ${open} -1 readme)
string(LENGTH "```cpp\n" skip)
string(SUBSTRING "${readme}" ${skip} -1 readme)
string(FIND "${readme}" "\n```" close)
string(SUBSTRING "${readme}" 0 ${close} shown)

string(FIND "${code}" "// README: begin\n" begin)
string(FIND "${code}" "\n// README: end" end)
if(begin LESS 0 OR end LESS 0)
  message(FATAL_ERROR "${CODE} has no README: begin / README: end marks")
endif()
string(LENGTH "// README: begin\n" skip)
math(EXPR from "${begin} + ${skip}")
math(EXPR length "${end} - ${from}")
string(SUBSTRING "${code}" ${from} ${length} tested)

if(NOT shown STREQUAL tested)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/readme_shown.txt "${shown}\n")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/readme_tested.txt "${tested}\n")
  message(FATAL_ERROR "The README's story differs from ${CODE}; compare "
                      "${CMAKE_CURRENT_BINARY_DIR}/readme_shown.txt with readme_tested.txt")
endif()
