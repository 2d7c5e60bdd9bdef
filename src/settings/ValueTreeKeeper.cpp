#include "settings/ValueTreeKeeper.h"

#include "settings/ValueTreeFile.h"

ValueTreeKeeper::ValueTreeKeeper (const juce::Identifier& treeType, const juce::File& fileToUse)
    : Debouncer (saveQuietIntervalMs, saveMaxDelayMs),
      tree (treeType),
      file (fileToUse)
{
    loadError = loadTreeFromFile (tree, file, treeType.toString());

    if (loadError.isNotEmpty())
        keepCopyOfRejectedFile();

    tree.addListener (this);
}

ValueTreeKeeper::~ValueTreeKeeper()
{
    save();
    tree.removeListener (this);
    cancelPendingChange();
}

//==============================================================================
juce::String ValueTreeKeeper::save()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! enablePersist)
        return "Did not save to file because enablePersist is false";

    return saveTreeToFile (tree, file);
}

void ValueTreeKeeper::valueTreeChanged()
{
    trigger();
}

void ValueTreeKeeper::debounced()
{
    save();
}

void ValueTreeKeeper::keepCopyOfRejectedFile()
{
    // A file that exists and holds something but was refused (damaged, hand-edited into invalid
    // XML, another tree type) is overwritten by the next save. Keep its content beside it, so
    // what the user had is not lost.
    if (! file.existsAsFile() || file.getSize() <= 0)
        return;

    const auto copy = file.getSiblingFile (file.getFileNameWithoutExtension() + " (not loaded)" + file.getFileExtension())
                          .getNonexistentSibling (true);

    if (file.copyFileTo (copy))
        juce::Logger::writeToLog ("Kept the file that could not be loaded as " + copy.getFullPathName());
}
