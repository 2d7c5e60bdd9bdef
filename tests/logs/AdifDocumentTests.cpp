/*
 * Tests readAdif, writeAdif and checkAdif. readAdif turns ADIF text into an adif tree with an
 * optional Header child and one Record child per end-of-record, and each field becomes a property
 * named by its lower-cased tag. describe prints that tree so the tree can be compared in one line.
 * writeAdif turns such a tree back into text, and checkAdif lists the fields whose declared length
 * disagrees with the text.
 */
#include "logs/AdifTestSupport.h"

using adiftest::describe;

//==============================================================================
TEST (AdifDocument, ReadsSectionsAndFieldsAsDeclared)
{
    struct Case { const char* name; juce::String text; const char* document; };

    // Only an upper-case EOH ends the header, though tag names are lower-cased. Text between a
    // value and the next tag is skipped. A length past the end of its section, or too large to
    // hold, takes what is left of that section, and a negative or missing length reads an empty
    // value.
    const Case cases[] = {
        { "header and records",
          "<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:5>Q1AAA <qso_date:8:D>20240501 <EOR>\n<call:5>Q1BBB <EOR>\n",
          "Header[adif_ver=3.1.0|programid=WSJT-X] Record[call=Q1AAA|qso_date=20240501] Record[call=Q1BBB]" },
        { "upper-case tags read in lower case",
          "<ADIF_VER:5>3.1.0<EOH><CALL:5>Q1AAA <Mode:3>FT8 <EOR>",
          "Header[adif_ver=3.1.0] Record[call=Q1AAA|mode=FT8]" },
        { "declared length past the end of the record takes what remains",
          "<call:9>Q1A<EOR>",
          "Record[call=Q1A]" },
        { "declared length past the end of the header",
          "<adif_ver:40>3.1.0<EOH><call:5>Q1AAA <EOR>",
          "Header[adif_ver=3.1.0] Record[call=Q1AAA]" },
        { "lower-case end-of-header: header fields belong to the first record",
          "<adif_ver:5>3.1.0<eoh><call:5>Q1AAA <EOR>",
          "Record[adif_ver=3.1.0|call=Q1AAA]" },
        { "no end-of-header: records from the start",
          "<call:5>Q1AAA <EOR>",
          "Record[call=Q1AAA]" },
        { "no end-of-record: no records, text after the last one ignored",
          "<adif_ver:5>3.1.0<EOH><call:5>Q1AAA <EOR><call:5>Q1BBB ",
          "Header[adif_ver=3.1.0] Record[call=Q1AAA]" },
        { "tags without a length store nothing",
          "<APP_X>ignored <:5>abcde<call:5>Q1AAA <EOR>",
          "Record[call=Q1AAA]" },
        { "negative or missing length reads an empty value and goes on",
          "<call:-5>Q1AAA <gridsquare:>FN42 <mode:3>FT8 <EOR>",
          "Record[call=|gridsquare=|mode=FT8]" },
        { "absurd length takes the rest of the record",
          "<comment:99999999999999999999>spike <EOR>",
          "Record[comment=spike ]" },
        { "names trimmed, without angle brackets; a blank name stores nothing",
          "<< Call :5>Q1AAA < :3>abc<mode:3>FT8<EOR>",
          "Record[call=Q1AAA|mode=FT8]" },
        { "value with angle brackets is taken by its length",
          "<comment:5>a<b>c <EOR>",
          "Record[comment=a<b>c]" },
        { "lengths count characters, not bytes",
          juce::String::fromUTF8 ("<name:4>Zo\xc3\xab! <qth:2>Bo <EOR>"),
          "Record[name=Zo\xc3\xab!|qth=Bo]" },
        { "same field twice keeps its first place with the last value",
          "<call:5>Q1AAA <mode:3>FT8 <call:5>Q1BBB <EOR>",
          "Record[call=Q1BBB|mode=FT8]" },
        { "empty text", "", "" },
    };

    for (const auto& c : cases)
    {
        // The result is an adif tree even for empty text.
        const auto document = readAdif (c.text);
        EXPECT_EQ (document.getType(), AdifIds::adif) << c.name;
        // The expected texts are UTF-8 bytes, made into a juce::String so that the "ë" case
        // compares by characters.
        EXPECT_EQ (describe (document), juce::String::fromUTF8 (c.document)) << c.name;
    }
}

TEST (AdifDocument, WritesHeaderBackToBackAndRecordFieldsWithBlanks)
{
    // Built directly rather than read, to show what the writer keeps and what it skips.
    juce::ValueTree document (AdifIds::adif);
    document.appendChild (juce::ValueTree (AdifIds::header, { { "adif_ver", "3.1.0" }, { "programid", "WSJT-X" } }), nullptr);
    document.appendChild (juce::ValueTree (AdifIds::record, { { "call", "Q1AAA" }, { "name", juce::String::fromUTF8 ("Zo\xc3\xab") } }), nullptr);
    // Children other than header and record are not written.
    document.appendChild (juce::ValueTree ("Note", { { "text", "skipped" } }), nullptr);
    // A numeric property is written as its text, here "5" with length 1.
    document.appendChild (juce::ValueTree (AdifIds::record, { { "tx_pwr", 5 } }), nullptr);

    // Header fields run back to back up to <EOH> and a line end. Each record field is followed by
    // a space, then come <EOR> and the line end. Lengths count characters, so "Zoë" is 3 though it
    // takes 4 bytes.
    EXPECT_EQ (writeAdif (document),
               juce::String::fromUTF8 ("<adif_ver:5>3.1.0<programid:6>WSJT-X<EOH>\n"
                                       "<call:5>Q1AAA <name:3>Zo\xc3\xab <EOR>\n"
                                       "<tx_pwr:1>5 <EOR>\n"));

    // The second argument is the line end; the default is "\n".
    EXPECT_EQ (writeAdif (readAdif ("<CALL:5>Q1AAA <EOR>"), "\r\n"), "<call:5>Q1AAA <EOR>\r\n")
        << "no header, no end-of-header line; upper-case tags come back in lower case";

    // An empty document writes nothing.
    EXPECT_EQ (writeAdif (juce::ValueTree (AdifIds::adif)), "");
}

TEST (AdifDocument, CapturedLoggedAdifRoundTrips)
{
    const auto text = adiftest::capturedLoggedAdif();
    // A contact as WSJT-X sent it, taken from adiftest.
    const auto document = readAdif (text);

    EXPECT_EQ (describe (document),
               "Header[adif_ver=3.1.0|programid=WSJT-X] "
               "Record[call=W9XYZ|gridsquare=EN61|mode=FT8|rst_sent=-10|rst_rcvd=-12|qso_date=20261212|time_on=205932"
               "|qso_date_off=20261212|time_off=205932|band=20m|freq=14.074800|station_callsign=K9SPK"
               "|my_gridsquare=EN52|tx_pwr=5|comment=spike e2e|name=Test Op]");
    EXPECT_TRUE (checkAdif (text).isEmpty()) << checkAdif (text).joinIntoString ("\n");

    const auto written = writeAdif (document);
    // Writing and then reading gives back an equivalent tree, and the written text passes the
    // length check as well.
    EXPECT_TRUE (readAdif (written).isEquivalentTo (document)) << written;
    EXPECT_TRUE (checkAdif (written).isEmpty()) << checkAdif (written).joinIntoString ("\n");
}

TEST (AdifDocument, CheckNamesEachDamagedField)
{
    struct Case { const char* name; const char* text; juce::StringArray problems; };

    // Problems are named by section and field. A value that ends at <EOR> before its declared
    // length is "too short". Text left between a value and the next tag is "too long", and a
    // negative length counts as declared 0. Spaces, tabs and line breaks between fields are not
    // problems.
    const Case cases[] = {
        { "sound text, blanks and line breaks between fields",
          "<adif_ver:5>3.1.0\r\n<EOH>\n<call:5>Q1AAA\t<mode:3>FT8 <EOR>", {} },
        { "declared longer than the record",
          "<call:5>Q1AAA <mode:9>FT8<EOR>",
          { "Record: field 'mode' too short (declared 9 but only 3)" } },
        { "declared shorter than the value, in the header",
          "<ADIF_VER:3>3.1.0<EOH><call:5>Q1AAA<EOR>",
          { "Header: field 'adif_ver' too long (declared 3, extra characters before next tag)" } },
        { "negative length leaves its value as extra characters",
          "<call:-5>Q1AAA <EOR>",
          { "Record: field 'call' too long (declared 0, extra characters before next tag)" } },
        { "one line per problem, in order",
          "<call:4>Q1AAA <EOR><call:5>Q1BBB <mode:4>FT8<EOR>",
          { "Record: field 'call' too long (declared 4, extra characters before next tag)",
            "Record: field 'mode' too short (declared 4 but only 3)" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (checkAdif (c.text), c.problems) << c.name;
}
