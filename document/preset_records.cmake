# Preset and slot records and the engine parameter block built from them.
add_library(zelk_preset_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/preset_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_param_block.cpp)
target_link_libraries(zelk_preset_records PUBLIC zelk_includes PRIVATE zelk_warnings)
