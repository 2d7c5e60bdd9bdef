/*
 * Support for the spot source tests: builders that render SOTA and POTA spot objects with the
 * field names and value types the parsers read, a source that stores spots without fetching, a
 * listener that counts store changes, and helpers to run one fetch and read the result. A
 * builder's toVar feeds a parser directly or, through listJson, a loopback server's reply body.
 * fetchNow then drives the message loop until the source has finished and its posted work has run.
 */
#pragma once

#include "settings/SettingsIds.h"
#include "spots/SpotterBase.h"
#include "support/CapturingLogger.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestHelpers.h"
#include "support/UtcText.h"


/** Helpers for the spot source tests: answers shaped like the real services and a way to run one
    fetch to its end. */
namespace spottest
{
    /** Why the tests of a server that never answers are skipped under Wine. */
    inline constexpr const char* wineKeepsHangingRequests =
        "Wine's WinINet neither gives up a request the server never answers nor ends it when another thread closes its handle";

    // Fractional minutes are allowed: 1.5 gives a time 90000 ms before now, with any fraction of a
    // millisecond cut off.
    inline juce::int64 minutesAgo (double minutes)
    {
        return juce::Time::currentTimeMillis() - (juce::int64) (minutes * 60000.0);
    }

    using testhelpers::utcText;

    //==============================================================================
    /** One SOTA spot object. */
    struct SotaSpot
    {
        // The constructor defaults repeat the member initialisers, so a spot built with no
        // arguments and one assigned field by field start out the same.
        SotaSpot (juce::int64 idToUse = 1, juce::String call = "Q1AAA/P",
                  juce::int64 timeToUse = juce::Time::currentTimeMillis(),
                  juce::String mhz = "14.074", juce::String modeToUse = "FT8",
                  juce::String code = "Q1/AB-001")
            : id (idToUse), activator (std::move (call)), time (timeToUse),
              frequency (std::move (mhz)), mode (std::move (modeToUse)), summitCode (std::move (code)) {}

        juce::int64 id = 1;
        juce::String activator = "Q1AAA/P";
        juce::int64 time = juce::Time::currentTimeMillis();
        juce::String frequency = "14.074";
        juce::String mode = "FT8";
        juce::String comments;
        juce::String summitCode = "Q1/AB-001";
        // Set to "QRT" to mark the activation as ended when the spot is parsed.
        juce::String type = "NORMAL";

        juce::var toVar() const
        {
            // The var takes ownership of the DynamicObject by reference count, so nothing is
            // deleted here.
            auto* o = new juce::DynamicObject();
            o->setProperty ("id", id);
            o->setProperty ("userID", 0);
            o->setProperty ("timeStamp", utcText (time));
            o->setProperty ("comments", comments);
            o->setProperty ("callsign", "Q9ZZZ");
            // The association code is the summit code up to its first slash, so "Q1/AB-001" gives
            // "Q1" and an empty summit code gives an empty association.
            o->setProperty ("associationCode", summitCode.upToFirstOccurrenceOf ("/", false, false));
            o->setProperty ("summitCode", summitCode);
            o->setProperty ("activatorCallsign", activator);
            o->setProperty ("activatorName", "Test");
            o->setProperty ("frequency", frequency);
            o->setProperty ("mode", mode);
            // Fixed values that parsed spots show: summitName becomes the location name, points
            // the extra text "4", and callsign "Q9ZZZ" the spotter of every built spot.
            o->setProperty ("summitDetails", "Test Hill, 1234m, 4 Points");
            o->setProperty ("highlightColor", juce::var());
            o->setProperty ("summitName", "Test Hill");
            o->setProperty ("points", 4);
            o->setProperty ("type", type);
            o->setProperty ("epoch", "x");
            return juce::var (o);
        }
    };

    /** One POTA spot object. */
    struct PotaSpot
    {
        PotaSpot (juce::int64 idToUse = 1, juce::String call = "Q1AAA",
                  juce::int64 timeToUse = juce::Time::currentTimeMillis(),
                  juce::String kHz = "14074", juce::String modeToUse = "FT8")
            : id (idToUse), activator (std::move (call)), time (timeToUse),
              frequency (std::move (kHz)), mode (std::move (modeToUse)) {}

        juce::int64 id = 1;
        juce::String activator = "Q1AAA";
        juce::int64 time = juce::Time::currentTimeMillis();
        juce::String frequency = "14074";
        juce::String mode = "FT8";
        juce::String comments;
        juce::String reference = "Q-0001";
        // Stored as a double; the parser narrows it, so 47.1234567 reads back as
        // 47.12345504760742.
        double latitude = 47.1234567;
        double longitude = -122.5;

        juce::var toVar() const
        {
            auto* o = new juce::DynamicObject();
            o->setProperty ("spotId", id);
            o->setProperty ("activator", activator);
            o->setProperty ("frequency", frequency);
            o->setProperty ("mode", mode);
            o->setProperty ("reference", reference);
            // Null fields are written as void vars, which juce::JSON renders as null.
            o->setProperty ("parkName", juce::var());
            o->setProperty ("spotTime", utcText (time));
            o->setProperty ("spotter", "Q9ZZZ");
            o->setProperty ("comments", comments);
            o->setProperty ("source", "Web");
            o->setProperty ("invalid", juce::var());
            o->setProperty ("name", "Test Park");
            o->setProperty ("locationDesc", "Q-TS");
            o->setProperty ("grid4", "CN87");
            // grid6 is the field a parsed spot shows as its grid square.
            o->setProperty ("grid6", "CN87ta");
            o->setProperty ("latitude", latitude);
            o->setProperty ("longitude", longitude);
            o->setProperty ("count", 3);
            o->setProperty ("expire", 1500);
            return juce::var (o);
        }
    };

    // Builds a JSON array with one element per builder, in list order; passing true to
    // JSON::toString writes it all on one line.
    template <typename SpotType>
    juce::String listJson (const std::vector<SpotType>& list)
    {
        juce::Array<juce::var> elements;

        for (const auto& s : list)
            elements.add (s.toVar());

        return juce::JSON::toString (juce::var (elements), true);
    }

    //==============================================================================
    /** A source that never fetches anything by itself within a test (its first poll would come
        after a second of message loop, and would go to a closed port on 127.0.0.1); spots enter
        it through addSpot. */
    class StoreOnlySource final : public SpotterBase
    {
    public:
        // programCode picks what getProgram reports, POTA by default; the clock is handed to the
        // base so that tests can control its notion of now.
        explicit StoreOnlySource (juce::ValueTree settingsTree, int programCode = SpotProgram::pota,
                                  Clock clockToUse = systemClock())
            : SpotterBase ("TestSpotsThread", std::move (settingsTree), std::move (clockToUse)), program (programCode) {}

        // Fetching is stopped here, while this class's overrides still exist, rather than being
        // left to the base destructor.
        ~StoreOnlySource() override { stopFetching(); }

        int getProgram() const override { return program; }

        juce::URL getSpotsUrl() const override
        {
            // A closed port is looked up on every call, so even an unexpected poll finds nothing
            // listening.
            return juce::URL ("http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort()));
        }

        // The parsing hooks return an invalid tree and zero times; spots are meant to enter
        // through addSpot, not through a fetch.
        juce::ValueTree parseSpot (const juce::DynamicObject&) override        { return {}; }
        juce::int64 readSpotTime (const juce::DynamicObject&) const override  { return 0; }
        juce::int64 parseTimeStamp (const juce::String&) const override       { return 0; }

    private:
        const int program;
    };

    //==============================================================================
    /** Counts the children added to and removed from a store. */
    struct StoreWatcher final : public juce::ValueTree::Listener
    {
        // store is a ValueTree copy sharing the watched tree's data, so listening on it hears
        // changes made through the caller's tree; the destructor removes the listener again.
        explicit StoreWatcher (juce::ValueTree& storeToWatch) : store (storeToWatch) { store.addListener (this); }
        ~StoreWatcher() override { store.removeListener (this); }

        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override           { ++added; }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override     { ++removed; }
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changed; }

        juce::ValueTree store;
        // The counters only grow; tests compare them before and after an action.
        int added = 0, removed = 0, changed = 0;
    };

    //==============================================================================
    /** Starts a fetch now and runs the message loop until it has ended and its spots are stored. */
    inline bool fetchNow (SpotterBase& source)
    {
        source.refresh();

        // Waits at most 20000 ms for isFetching to turn false; a timeout returns false without
        // running any posted work.
        if (! testhelpers::runMessageLoopUntil ([&] { return ! source.isFetching(); }, 20000))
            return false;

        // The fetched spots reach the store through posted work, so that work must run before the
        // store is read.
        return testhelpers::runPostedWork();
    }

    inline juce::ValueTree makeSettings (int maxSpotAge = 30)
    {
        // Only maxSpotAge is set; every other setting is absent from the tree.
        juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
        settings.setProperty (SettingsIds::maxSpotAge, maxSpotAge, nullptr);
        return settings;
    }

    inline juce::StringArray activatorsOf (const juce::ValueTree& store)
    {
        juce::StringArray result;

        // Activators come out in the store's child order, one per spot, duplicates included.
        for (const auto& spot : store)
            result.add (spot[SpotIds::activator].toString());

        return result;
    }
}
