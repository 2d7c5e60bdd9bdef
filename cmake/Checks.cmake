# The whole-program checks that need numbers only the program knows (scripts/checks runs them):
# the flood check runs the main component in-process against the simulator in tools/ over real UDP.
add_executable(skarvel_flood_check tools/checks/FloodCheck.cpp)
target_link_libraries(skarvel_flood_check PRIVATE skarvel_gui skarvel_warnings)
target_compile_definitions(skarvel_flood_check PRIVATE
    SKARVEL_SIMULATOR="${CMAKE_CURRENT_SOURCE_DIR}/tools/skarvel_sim.py")
