# The areal model without Qt: the model state, its files and the multi-file commit, the plane's
# mouse and key decisions and the read-out geometry. Included from here and from the fuzz build,
# which has no Qt and so never reaches the window above it.
add_library(quelmora_amodelrules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/arealmodel.cpp ${CMAKE_CURRENT_LIST_DIR}/planeedit.cpp)
target_include_directories(quelmora_amodelrules PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quelmora_amodelrules PUBLIC quelmora_testdata quelmora_platform
  quelmora_text)
quelmora_strict(quelmora_amodelrules)
