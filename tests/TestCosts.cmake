# The cost (about the seconds it takes under the sanitizers) of the test cases that run the game
# binary for long: ctest starts the dearest first, so the long runs overlap the short cases
# instead of trailing at the end. A case named by no pattern keeps the time ctest measured the
# last time it ran. A case that runs two games at once asks for two processors.
set(zelvora_test_costs
  "^AutoplayTest\\.(AllWins|AFreshStore)" 60
  "^Devices/GameNavigationHarnessTest\\." 30
  "^ScreenLayoutTest\\." 30
  "^SettingsHarnessTest\\." 25
  "^LevelOne/LevelLossHarnessTest\\." 25
  "^WorldEdgeHarnessTest\\." 25
  "^LevelOutcomeHarnessTest\\." 20
  "^CameraKeyHarnessTest\\." 20
  "^Levels/ResultPanelHarnessTest\\." 20
  "^Levels/DeterminismTest\\." 20
  "^PauseAndResultHarnessTest\\." 15
  "^MenuScenesHarnessTest\\." 15
  "^Settings/StoredValueHarnessTest\\." 10
  "^Levels/AutoplayLevelTest\\." 10
  "^Levels/LevelDriveTest\\." 10
  "^GarageSceneHarnessTest\\." 10
  "^NewcomerDriveTest\\." 10
  "^HarnessTest\\." 10)

foreach(zelvora_test IN LISTS zelvora_tests_TESTS)
  set(zelvora_rest ${zelvora_test_costs})
  while(zelvora_rest)
    list(POP_FRONT zelvora_rest zelvora_pattern zelvora_cost)
    if(zelvora_test MATCHES "${zelvora_pattern}")
      set_tests_properties("${zelvora_test}" PROPERTIES COST ${zelvora_cost})
      break()
    endif()
  endwhile()
endforeach()
set_tests_properties("AutoplayTest.AllWinsEveryLevelInOrderAndRepeatsExactly" PROPERTIES PROCESSORS 2)
foreach(zelvora_test IN LISTS zelvora_tests_TESTS)
  if(zelvora_test MATCHES "^Levels/DeterminismTest\\.")
    set_tests_properties("${zelvora_test}" PROPERTIES PROCESSORS 2)
  endif()
endforeach()
