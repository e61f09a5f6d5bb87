# Lists the cases of a test executable and writes the ctest file that runs
# them one process per source file (cmake -P, run after each link by
# lumora_test): a test named <executable>/<file> runs the cases defined in
# that file, by their full names. A failure's output names the failed cases.
#
# -D EXE=<executable> -D NAME=<executable's name> -D OUT=<ctest file>
# -D LABEL=<label> -D WORKDIR=<working directory> -D PER_CASE=<ON|OFF>
# -D TIMEOUT=<seconds allowed for the listing>
cmake_minimum_required(VERSION 3.25)
set(json ${OUT}.list.json)
file(REMOVE ${json})
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${EXE} --gtest_list_tests --gtest_output=json:${json}
  WORKING_DIRECTORY ${WORKDIR} TIMEOUT ${TIMEOUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT rc EQUAL 0 OR NOT EXISTS ${json})
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${NAME}: listing the tests failed (${rc}):\n${listing}\n${errors}")
endif()
file(READ ${json} text)

set(props "LABELS;${LABEL};ENVIRONMENT;QT_QPA_PLATFORM=offscreen")
set(script "")
set(groups "")
string(JSON nsuites LENGTH "${text}" testsuites)
if(nsuites GREATER 0)
  math(EXPR last_suite "${nsuites} - 1")
  foreach(i RANGE ${last_suite})
    string(JSON suite GET "${text}" testsuites ${i})
    string(JSON suite_name GET "${suite}" name)
    string(JSON ncases LENGTH "${suite}" testsuite)
    if(ncases EQUAL 0)
      continue()
    endif()
    math(EXPR last_case "${ncases} - 1")
    foreach(j RANGE ${last_case})
      string(JSON case GET "${suite}" testsuite ${j})
      string(JSON case_name GET "${case}" name)
      string(JSON case_file GET "${case}" file)
      set(full "${suite_name}.${case_name}")
      # '-' would start the negative patterns of a filter; '?' matches it.
      string(REPLACE "-" "?" pattern "${full}")
      if(PER_CASE)
        string(APPEND script "add_test([=[${full}]=] [==[${EXE}]==] [==[--gtest_filter=${pattern}]==])\n"
                             "set_tests_properties([=[${full}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] ${props})\n")
      else()
        get_filename_component(group "${case_file}" NAME_WE)
        string(MAKE_C_IDENTIFIER "${group}" group)
        if(NOT group IN_LIST groups)
          list(APPEND groups ${group})
          set(filter_${group} "${pattern}")
          set(count_${group} 1)
        else()
          string(APPEND filter_${group} ":${pattern}")
          math(EXPR count_${group} "${count_${group}} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endif()
# A group's cost is its number of cases, so that a first run without timings
# starts the long files first. The end-to-end menu runs (menu_xvfb_*) mostly
# wait on their editor under Xvfb: they start first and take a slot of the
# "xvfb" resource (scripts/test gives ctest a few), so that they run beside
# the other tests instead of pairing up at the end with the processors idle.
# Each bounds its own waits; on a small busy machine one may take longer than
# the suite's usual limit, so it gets a limit of its own.
foreach(group IN LISTS groups)
  set(test "${NAME}/${group}")
  set(cost ${count_${group}})
  set(extra "")
  if(group MATCHES "^menu_xvfb_")
    math(EXPR cost "${cost} + 1000")
    set(extra " RESOURCE_GROUPS xvfb:1 TIMEOUT 1800")
  endif()
  string(APPEND script "add_test([=[${test}]=] [==[${EXE}]==] [==[--gtest_filter=${filter_${group}}]==])\n"
                       "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] ${props} COST ${cost}${extra})\n")
endforeach()
file(WRITE ${OUT} "${script}")
file(REMOVE ${json})
