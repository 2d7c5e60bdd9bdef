/*
 * Entry point of the product build, starting VarnlowApplication.
 */
#include "app/VarnlowApplication.h"

START_JUCE_APPLICATION (VarnlowApplication)
