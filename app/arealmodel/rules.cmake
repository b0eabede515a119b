# The areal model without Qt: the model state, its files and the multi-file commit, the plane's
# mouse and key decisions and the read-out geometry, the boundary and section geometry, the
# labels, scale bar and pit files and the dialogs' box rules. Included from here and from the
# fuzz build, which has no Qt and so never reaches the window above it.
if(NOT TARGET quelmora_dialogrules)
  # The build without the application: the label-look records and the box checks alone.
  add_library(quelmora_amodellook STATIC ${PROJECT_SOURCE_DIR}/app/dialogs/appearance.cpp
    ${PROJECT_SOURCE_DIR}/app/dialogs/clamps.cpp ${PROJECT_SOURCE_DIR}/app/quick/guardedarith.cpp)
  target_include_directories(quelmora_amodellook PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quelmora_amodellook PUBLIC quelmora_text)
  set(quelmora_amodel_look quelmora_amodellook)
else()
  # The guarded parameter arithmetic comes with the quick calculators' formulas.
  set(quelmora_amodel_look quelmora_dialogrules quelmora_quickcalc)
endif()
add_library(quelmora_amodelrules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/arealmodel.cpp ${CMAKE_CURRENT_LIST_DIR}/planeedit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boundgeom.cpp ${CMAKE_CURRENT_LIST_DIR}/maplabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pit.cpp ${CMAKE_CURRENT_LIST_DIR}/modelboxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/amodelscheme.cpp ${CMAKE_CURRENT_LIST_DIR}/amodelparams.cpp)
target_include_directories(quelmora_amodelrules PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quelmora_amodelrules PUBLIC quelmora_testdata quelmora_solutions quelmora_platform
  quelmora_text ${quelmora_amodel_look})
quelmora_strict(quelmora_amodelrules)

# Files of 8-byte block records (value and colour), kept open between calls: the grid results of
# this model and the radial grid's parameter files.
if(NOT TARGET quelmora_blockfile)
  add_library(quelmora_blockfile STATIC ${CMAKE_CURRENT_LIST_DIR}/blockfile.cpp)
  target_include_directories(quelmora_blockfile PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quelmora_blockfile PUBLIC quelmora_platform quelmora_text)
  quelmora_strict(quelmora_blockfile)
endif()

# The wells and times dialog, the well imports, the rate-step files and the well-system
# generator: their rules without Qt.
target_sources(quelmora_amodelrules PRIVATE ${CMAKE_CURRENT_LIST_DIR}/wellsdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wellimport.cpp ${CMAKE_CURRENT_LIST_DIR}/ratesteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wellsystem.cpp)

# The value at a point: the virtual observation point the analytical core evaluates.
target_sources(quelmora_amodelrules PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pointcalc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regionalflow.cpp ${CMAKE_CURRENT_LIST_DIR}/modeltotest.cpp)
# The run over the model grid and the rules of its results (the block results file's readers).
target_sources(quelmora_amodelrules PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gridrun.cpp)
target_link_libraries(quelmora_amodelrules PUBLIC quelmora_blockfile)

# The contour map's lattice of virtual wells, the kriging exchange files and the read-back of the
# kriged grid; the level table with its option files.
target_sources(quelmora_amodelrules PRIVATE ${CMAKE_CURRENT_LIST_DIR}/contourmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contourlevels.cpp)
