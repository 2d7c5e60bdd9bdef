/*
 * Checks that LoggedContacts stores each logged WSJT-X contact as one "QSO" child of a "QSOS"
 * tree, with seven properties in a fixed order, and that hasContact matches the activator and
 * reference exactly. A helper builds the same contact each time, and its off time differs from its
 * on time, so the tests can tell which time is stored.
 */
#include "support/TestHelpers.h"

#include "activators/LoggedContacts.h"
#include "spots/SpotRecord.h"

namespace
{
    // The off time is 123 ms after the on time, so the expected time at the later check shows
    // which of the two addContact keeps.
    WSJTXQSOLogged makeQso (const juce::String& dxCall)
    {
        WSJTXQSOLogged qso;
        qso.dateTimeOff = 1'800'000'123'000;
        qso.dateTimeOn = 1'800'000'000'000;
        qso.dxCall = dxCall;
        qso.txFrequency = 14'075'500;
        qso.mode = "FT8";
        qso.reportSent = "-07";
        return qso;
    }
}

TEST (LoggedContacts, addContactBuildsOneQsoChildInTheDocumentedOrder)
{
    LoggedContacts contacts;
    contacts.addContact (SpotProgram::sota, "QQ/AB-001", makeQso ("Q1AAA/P"));
    contacts.addContact (SpotProgram::pota, "QQ-0001", makeQso ("Q1AAA/P"));
    // Program code 7 is neither SOTA nor POTA, and its stored program text comes out empty.
    contacts.addContact (7, "X", makeQso ("Q1AAA/P"));

    const auto& tree = contacts.getContacts();
    EXPECT_EQ (tree.getType().toString(), "QSOS");
    ASSERT_EQ (tree.getNumChildren(), 3);

    const auto first = tree.getChild (0);
    EXPECT_EQ (first.getType().toString(), "QSO");
    ASSERT_EQ (first.getNumProperties(), 7);

    // A ValueTree numbers its properties in the order they were first set, so this table checks
    // the order in which addContact sets them.
    const juce::Identifier order[] = { SpotIds::program, SpotIds::locationCode, SpotIds::time,
                                       SpotIds::activator, SpotIds::frequency, SpotIds::mode,
                                       LoggedContacts::reportSent };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (first.getPropertyName (i), order[i]) << i;

    EXPECT_EQ (first[SpotIds::program].toString(), "SOTA");
    EXPECT_EQ (first[SpotIds::locationCode].toString(), "QQ/AB-001");
    // The stored time is dateTimeOff (ending 123'000), not dateTimeOn.
    EXPECT_EQ (static_cast<juce::int64> (first[SpotIds::time]), 1'800'000'123'000);
    EXPECT_EQ (first[SpotIds::activator].toString(), "Q1AAA/P");
    EXPECT_EQ (static_cast<juce::int64> (first[SpotIds::frequency]), 14'075'500);
    EXPECT_EQ (first[SpotIds::mode].toString(), "FT8");
    EXPECT_EQ (first[LoggedContacts::reportSent].toString(), "-07");

    EXPECT_EQ (tree.getChild (1)[SpotIds::program].toString(), "POTA");
    EXPECT_EQ (tree.getChild (2)[SpotIds::program].toString(), "");
}

TEST (LoggedContacts, hasContactMatchesActivatorAndReferenceExactly)
{
    LoggedContacts contacts;
    contacts.addContact (SpotProgram::sota, "QQ/AB-001", makeQso ("Q1AAA"));
    // A duplicate is not merged: each addContact appends a child of its own.
    contacts.addContact (SpotProgram::sota, "QQ/AB-001", makeQso ("Q1AAA"));   // logged twice: two children

    EXPECT_EQ (contacts.getContacts().getNumChildren(), 2);

    struct Case { const char* activator; const char* reference; bool expected; };
    const Case cases[] = {
        { "Q1AAA", "QQ/AB-001", true },
        { "Q1AAA", "QQ/AB-002", false },   // worked at another summit only
        { "q1aaa", "QQ/AB-001", false },   // case-sensitive callsign
        { "Q1AAA", "qq/ab-001", false },   // case-sensitive reference
        { "Q1AAA/P", "QQ/AB-001", false },
        { "Q1AAA", "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (contacts.hasContact (c.activator, c.reference), c.expected) << c.activator << " " << c.reference;

    // clear removes every child, after which no lookup matches.
    contacts.clear();
    EXPECT_EQ (contacts.getContacts().getNumChildren(), 0);
    EXPECT_FALSE (contacts.hasContact ("Q1AAA", "QQ/AB-001"));
}
