juce_add_gui_app(Skarvel
    PRODUCT_NAME "Skarvel"
    VERSION "${PROJECT_VERSION}"
    COMPANY_NAME "Skarvel"
    ICON_BIG "${CMAKE_CURRENT_SOURCE_DIR}/resources/icon/skarvel_icon.png")

target_sources(Skarvel PRIVATE src/app/Main.cpp)
target_link_libraries(Skarvel PRIVATE skarvel_gui skarvel_warnings)

# The demo build: the same program, fed by the simulator in tools/ on 127.0.0.1 (scripts/demo).
juce_add_gui_app(SkarvelDemo
    PRODUCT_NAME "SkarvelDemo"
    VERSION "${PROJECT_VERSION}"
    COMPANY_NAME "Skarvel"
    ICON_BIG "${CMAKE_CURRENT_SOURCE_DIR}/resources/icon/skarvel_icon.png")

target_sources(SkarvelDemo PRIVATE src/app/DemoMain.cpp)
target_link_libraries(SkarvelDemo PRIVATE skarvel_gui skarvel_warnings)
