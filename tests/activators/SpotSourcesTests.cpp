/*
 * Drives SpotSources through a table of steps that switch the POTA setting on and off and put
 * parks and summits straight into its two stores. After each step the test compares the activators
 * seen by the spotArriving hook, the count of added changes, the program names in use, the roster
 * and the spotted set. The Sources fixture answers the stores' requests from a loopback HTTP
 * server with no spots, starts with POTA out of use, and builds the hooks with a lambda called at
 * once in the member initialiser.
 */
#include "activators/ActivatorRoster.h"
#include "activators/SpotSources.h"
#include "spots/SpotTestSupport.h"

// Which stores the program listens to follows the POTA setting: spots of a store out of use reach
// neither the roster nor the alerts, and a store taken back into use is heard exactly once.

namespace
{
    struct Sources
    {
        Sources()
        {
            // Canned answers for the paths the stores may request; both lists are empty, so only
            // spots added by hand reach the stores.
            services.setAnswer ("/api/spots/epoch", "e1");
            services.setAnswer ("/api/spots/10/all/data", "[]");
            services.setAnswer ("/spot/activator", "[]");
            // The body runs after every member, sources included, is built, so this value only
            // takes effect once listenToSourcesInUse is called, as the test does first.
            settings.setProperty (SettingsIds::includePotaSpots, false, nullptr);
        }

        void addPark (int id, const juce::String& call)
        {
            auto& pota = sources.getPota();
            // Parses a test spot's object with the store's own parser and adds it directly,
            // bypassing any network fetch.
            pota.addSpot (pota.parseSpot (*spottest::PotaSpot (id, call).toVar().getDynamicObject()));
        }

        void addSummit (int id, const juce::String& call)
        {
            auto& sota = sources.getSota();
            sota.addSpot (sota.parseSpot (*spottest::SotaSpot (id, call).toVar().getDynamicObject()));
        }

        void usePota (bool use)
        {
            settings.setProperty (SettingsIds::includePotaSpots, use, nullptr);
            // Changing the setting alone changes nothing: listenToSourcesInUse reads it again and
            // starts or stops listening to each store.
            sources.listenToSourcesInUse();
        }

        bool onRoster (const juce::String& call) const   { return roster.lookUp (call).has_value(); }

        // Members are built in declaration order, so the server, settings and roster exist before
        // sources is constructed with them.
        LoopbackHttpServer services;
        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };
        ActivatorRoster roster;
        juce::StringArray arrived;
        int added = 0;
        SpotSources sources { settings, roster, services.getBaseUrl(), services.getBaseUrl(), systemClock(), [this]
        {
            SpotSources::Hooks hooks;
            hooks.spotArriving = [this] (const juce::ValueTree& spot) { arrived.add (spot[SpotIds::activator].toString()); };
            // Counts only Change::added; other kinds of change leave the count as it is.
            hooks.changed = [this] (SpotSources::Change change) { added += change == SpotSources::Change::added ? 1 : 0; };
            return hooks;
        }() };
    };
}

TEST (SpotSources, onlyTheStoresInUseFeedTheRosterAndEachIsHeardOnce)
{
    Sources s;
    s.sources.listenToSourcesInUse();

    struct Step
    {
        const char* what;
        std::function<void()> act;
        // Values accumulate across steps because one Sources serves the whole table; arrived lists
        // every activator seen so far.
        const char* arrived;          // the activators the alerts saw, in order
        int added;
        const char* programs;
        std::vector<std::pair<const char*, bool>> onRoster;
        std::vector<std::pair<const char*, bool>> spotted;
    };

    // Steps that add a spot to a store in use call updateSpotted before the spotted set is
    // checked; taking POTA into use marks its stored spot as spotted without that call.
    const Step steps[] = {
        { "POTA out of use: its spot reaches nobody",
          [&] { s.addPark (1, "Q1AAA"); }, "", 0, "SOTA",
          { { "Q1AAA", false } }, { { "Q1AAA", false } } },
        { "a summit spot arrives once",
          [&] { s.addSummit (2, "Q2BBB/P"); s.sources.updateSpotted(); }, "Q2BBB/P", 1, "SOTA",
          { { "Q2BBB/P", true } }, { { "Q2BBB/P", true } } },
        { "POTA taken into use: what its store holds reaches the roster, without alerts",
          [&] { s.usePota (true); }, "Q2BBB/P", 1, "SOTA, POTA",
          { { "Q1AAA", true } }, { { "Q1AAA", true } } },
        { "asked twice, a store is still heard once",
          [&] { s.usePota (true); s.addPark (3, "Q3CCC"); s.sources.updateSpotted(); }, "Q2BBB/P, Q3CCC", 2, "SOTA, POTA",
          { { "Q3CCC", true } }, { { "Q3CCC", true } } },
        { "POTA out of use again: not heard, and no longer counted as spotted",
          [&] { s.usePota (false); s.addPark (4, "Q4DDD"); }, "Q2BBB/P, Q3CCC", 2, "SOTA",
          { { "Q4DDD", false } }, { { "Q3CCC", false }, { "Q2BBB/P", true } } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act();

        EXPECT_EQ (s.arrived.joinIntoString (", "), step.arrived);
        EXPECT_EQ (s.added, step.added);
        EXPECT_EQ (s.sources.getProgramNames().joinIntoString (", "), step.programs);

        for (const auto& [call, expected] : step.onRoster)
            EXPECT_EQ (s.onRoster (call), expected) << call;

        for (const auto& [call, expected] : step.spotted)
            EXPECT_EQ (s.sources.getSpotted().isSpotted (call, juce::Time::currentTimeMillis()), expected) << call;
    }
}
