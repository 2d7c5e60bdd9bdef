#include "settings/ValueTreeFile.h"

namespace
{
    bool isXmlFile (const juce::File& file)
    {
        return file.getFileExtension() == ".xml";   // case-sensitive on purpose
    }

    juce::String loadFailed (const juce::String& reason)
    {
        juce::Logger::writeToLog ("loadTreeFromFile error: " + reason);
        return reason;
    }

    juce::String saveFailed (const juce::String& reason)
    {
        juce::Logger::writeToLog ("saveTreeToFile error: " + reason);
        return reason;
    }

    juce::ValueTree readTree (juce::FileInputStream& stream, const juce::File& file, juce::String& error)
    {
        const auto path = file.getFullPathName();

        if (isXmlFile (file))
        {
            if (auto xml = juce::parseXML (stream.readEntireStreamAsString()))
                return juce::ValueTree::fromXml (*xml);

            error = "Source file is not valid XML: " + path;
            return {};
        }

        auto tree = juce::ValueTree::readFromStream (stream);

        if (! tree.isValid())
            error = "File could not be read: " + path;

        return tree;
    }

    bool writeTree (const juce::ValueTree& tree, const juce::File& destination)
    {
        // Everything goes into a temporary file first; only a complete file replaces the old one.
        juce::TemporaryFile temp (destination, juce::TemporaryFile::useHiddenFile);

        {
            juce::FileOutputStream out (temp.getFile(), 16384);

            if (! out.openedOk())
                return false;

            if (isXmlFile (destination))
            {
                auto xml = tree.createXml();

                if (xml == nullptr)
                    return false;

                xml->writeTo (out, {});
            }
            else
            {
                tree.writeToStream (out);
            }

            out.flush();   // also asks the system to put the data on the disk

            if (out.getStatus().failed())
                return false;
        }

        return temp.overwriteTargetFileWithTemporary();
    }
}

//==============================================================================
juce::String loadTreeFromFile (juce::ValueTree& destination, const juce::File& source, const juce::String& expectedType)
{
    if (! destination.isValid())
        return loadFailed ("ValueTree destination is not valid");

    if (source == juce::File())
        return loadFailed ("File source is not valid");

    const auto path = source.getFullPathName();

    if (! source.existsAsFile())
        return loadFailed ("Source file not found in expected location: " + path);

    juce::FileInputStream stream (source);

    if (stream.failedToOpen())
        return loadFailed ("File cannot be read: " + path);

    if (stream.getTotalLength() <= 0)
        return loadFailed ("File contains no data: " + path);

    juce::String error;
    const auto loaded = readTree (stream, source, error);

    if (error.isNotEmpty())
        return loadFailed (error);

    if (expectedType.isNotEmpty() && loaded.getType().toString() != expectedType)
        return loadFailed ("Failed ID check, tree type must be " + expectedType);

    destination.copyPropertiesAndChildrenFrom (loaded, nullptr);
    return {};
}

juce::String saveTreeToFile (const juce::ValueTree& source, const juce::File& destination)
{
    if (! source.isValid())
        return saveFailed ("ValueTree source is not valid");

    const auto path = destination.getFullPathName();

    // The new file is moved into place, so its folder must be writable as well as the file itself.
    // For a file that does not exist yet, hasWriteAccess() asks the nearest existing folder.
    const auto folder = destination.getParentDirectory();

    if (! destination.hasWriteAccess() || (folder.isDirectory() && ! folder.hasWriteAccess()))
        return saveFailed ("Did not have write access for destination " + path);

    if (destination == juce::File() || destination.isDirectory() || ! folder.createDirectory().wasOk())
        return saveFailed ("Could not create file at destination " + path);

    if (! writeTree (source, destination))
        return saveFailed ("Problem writing file to: " + path);

    return {};
}
