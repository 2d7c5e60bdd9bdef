juce_add_gui_app(Skarvel
    PRODUCT_NAME "Skarvel"
    VERSION "${PROJECT_VERSION}"
    COMPANY_NAME "Skarvel"
    ICON_BIG "${CMAKE_CURRENT_SOURCE_DIR}/resources/icon/skarvel_icon.png")

target_sources(Skarvel PRIVATE src/app/Main.cpp)
target_link_libraries(Skarvel PRIVATE skarvel_core skarvel_warnings)
