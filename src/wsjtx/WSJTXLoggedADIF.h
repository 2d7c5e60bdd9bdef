#pragma once

#include "wsjtx/WSJTXHeader.h"

/** A Logged ADIF (type 12) as received from WSJT-X: one logged contact as an ADIF document. Plain value, any thread. */
struct WSJTXLoggedADIF
{
    WSJTXHeader header;
    juce::String adifText;
};
