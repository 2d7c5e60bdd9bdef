/*
 * Checks that getMessageTypeName follows the protocol's numbering: known numbers give their names,
 * while 17 and a number with the top bit set both give "Unknown".
 */
#include "wsjtx/WSJTXDecode.h"
#include "wsjtx/WSJTXHeartbeat.h"
#include "wsjtx/WSJTXLoggedADIF.h"
#include "wsjtx/WSJTXMessageType.h"
#include "wsjtx/WSJTXQSOLogged.h"
#include "wsjtx/WSJTXStatus.h"

#include <gtest/gtest.h>

TEST (WSJTXMessageType, NamesFollowTheProtocolNumbering)
{
    EXPECT_EQ (getMessageTypeName (0), "Heartbeat");
    EXPECT_EQ (getMessageTypeName ((juce::uint32) WSJTXMessageType::LoggedADIF), "LoggedADIF");
    EXPECT_EQ (getMessageTypeName (16), "AnnotationInfo");
    EXPECT_EQ (getMessageTypeName (17), "Unknown");
    EXPECT_EQ (getMessageTypeName (0x80000000u), "Unknown");
}
