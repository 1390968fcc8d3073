# The unit tests that every cross-built platform runs as the Linux build does: the questionnaire, and of the window
# layer's common part the activation model under random use and the colours by the layouts' names. Included by
# tests/windows and tests/web, each of which names the function that adds a test program as one of its tests.
function(add_portable_tests add_test_program)
  set(core_tests_dir ${PROJECT_SOURCE_DIR}/tests/unit/core)
  add_executable(core_tests
    ${core_tests_dir}/BonusRemarksTest.cpp
    ${core_tests_dir}/QuestionCatalogueTest.cpp
    ${core_tests_dir}/QuizTest.cpp
    ${core_tests_dir}/TextsTest.cpp
    ${core_tests_dir}/VerdictScaleTest.cpp
  )
  target_link_libraries(core_tests PRIVATE kvirbel_core GTest::gtest_main)

  set(forms_tests_dir ${PROJECT_SOURCE_DIR}/tests/unit/forms)
  add_executable(forms_activation_random_tests ${forms_tests_dir}/ActivationModelRandomTest.cpp)
  target_link_libraries(forms_activation_random_tests PRIVATE kvirbel_activation GTest::gtest_main)
  add_executable(forms_colors_tests ${forms_tests_dir}/ColorsTest.cpp)
  target_link_libraries(forms_colors_tests PRIVATE kvirbel_forms_common GTest::gtest_main)

  foreach(name core_tests forms_activation_random_tests forms_colors_tests)
    cmake_language(CALL ${add_test_program} ${name})
  endforeach()
endfunction()
