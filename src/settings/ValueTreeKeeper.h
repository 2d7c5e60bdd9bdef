#pragma once

#include "settings/Debouncer.h"
#include "settings/ValueTreeAnyChangeListener.h"

/** A juce::ValueTree that persists itself to a file.

    The tree is loaded from the file on construction, written back one second after a burst of
    changes ends (or ten seconds after the burst began, if it never pauses), and once more on
    destruction. The main component owns the settings keeper as its first member. Message thread
    only: the tree, the timers and every save live there.
*/
class ValueTreeKeeper final : public ValueTreeAnyChangeListener,
                              private Debouncer
{
public:
    /** Creates an empty tree of the given type and loads the file into it (a file of another type
        is refused); only then starts listening, so loading schedules no save. */
    ValueTreeKeeper (const juce::Identifier& treeType, const juce::File& file);

    /** Saves once more (when enablePersist is set), then stops listening. */
    ~ValueTreeKeeper() override;

    //==============================================================================
    /** Writes the tree to the file now.
        @returns an empty string on success, otherwise the reason (also logged by the writer) */
    juce::String save();

    /** The file that holds the tree. */
    const juce::File& getFile() const noexcept           { return file; }

    /** Why the tree could not be loaded on construction; empty when it was. The log usually does
        not exist yet at that moment, so its owner can log this once the log is up. */
    const juce::String& getLoadError() const noexcept    { return loadError; }

    //==============================================================================
    /** The persisted tree; its owner reads and writes it directly. */
    juce::ValueTree tree;

    /** When false, nothing is written to the file (saves return a reason instead). */
    bool enablePersist = true;

    static constexpr int saveQuietIntervalMs = 1000;
    static constexpr int saveMaxDelayMs = 10000;

private:
    void valueTreeChanged() override;
    void debounced() override;

    void keepCopyOfRejectedFile();

    const juce::File file;
    juce::String loadError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTreeKeeper)
};
