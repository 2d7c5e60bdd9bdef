#include "spots/SpotRecord.h"

#include <gtest/gtest.h>

TEST (SpotRecord, ProgramNames)
{
    EXPECT_EQ (programName (SpotProgram::sota), "SOTA");
    EXPECT_EQ (programName (SpotProgram::pota), "POTA");
    EXPECT_EQ (programName (2), "");
    EXPECT_EQ (programName (-1), "");
}
