#include "spots/SpotRecord.h"

juce::String programName (int programCode)
{
    switch (programCode)
    {
        case SpotProgram::sota: return "SOTA";
        case SpotProgram::pota: return "POTA";
        default:                return {};
    }
}
