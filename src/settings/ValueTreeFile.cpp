#include "settings/ValueTreeFile.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
    /** True only for a plain file (or a link to one): a pipe or a device in its place is not one,
        and opening a pipe for reading would wait for a writer that may never come. */
    bool existsAsRegularFile (const juce::File& file)
    {
       #if JUCE_WINDOWS
        return file.existsAsFile();
       #else
        struct stat info;
        return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
       #endif
    }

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

    //==============================================================================
    /** Walks the framework's binary tree stream exactly as its reader will, refusing anything that
        reader would trust blindly: counts larger than the data (it would loop or reserve memory for
        each), sizes past the end, strings that are not UTF-8, nesting without end. */
    class TreeStreamChecker
    {
    public:
        explicit TreeStreamChecker (const juce::MemoryBlock& block)
            : data (static_cast<const juce::uint8*> (block.getData())), size (block.getSize()) {}

        bool isWellFormed()     { return tree (0) && pos == size; }

    private:
        static constexpr int maxDepth = 64;

        size_t remaining() const    { return size - pos; }

        bool skip (size_t numBytes)
        {
            if (numBytes > remaining())
                return false;

            pos += numBytes;
            return true;
        }

        bool compressedInt (int& result)
        {
            if (remaining() < 1)
                return false;

            const auto sizeByte = data[pos++];
            const auto numBytes = (size_t) (sizeByte & 0x7f);

            if (numBytes > 4 || numBytes > remaining())
                return false;

            juce::uint32 value = 0;
            for (size_t i = 0; i < numBytes; ++i)
                value |= (juce::uint32) data[pos++] << (8 * i);

            result = (sizeByte & 0x80) != 0 ? -(int) value : (int) value;
            return (value & 0x80000000u) == 0;
        }

        bool count (int& result)
        {
            return compressedInt (result) && result >= 0 && (size_t) result <= remaining();
        }

        bool string (bool mustNotBeEmpty)
        {
            const auto* start = data + pos;
            const auto* end = static_cast<const juce::uint8*> (std::memchr (start, 0, remaining()));

            if (end == nullptr || (mustNotBeEmpty && end == start))
                return false;

            const auto length = (size_t) (end - start);

            if (! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (start), (int) length))
                return false;

            pos += length + 1;
            return true;
        }

        bool value (int depth)
        {
            int numBytes = 0;

            if (depth > maxDepth || ! compressedInt (numBytes))
                return false;

            if (numBytes <= 0)
                return true;

            if (remaining() < 1)
                return false;

            const auto payload = (size_t) numBytes - 1;

            switch (data[pos++])
            {
                case 1:  return skip (4);          // int
                case 2:  case 3: return true;      // true, false
                case 4:  case 6: return skip (8);  // double, int64
                case 5:                            // text, with its terminating zero
                {
                    if (payload > remaining())
                        return false;

                    const auto* start = reinterpret_cast<const char*> (data + pos);
                    pos += payload;
                    return juce::CharPointer_UTF8::isValidString (start, (int) payload);
                }
                case 7:                            // array
                {
                    int numItems = 0;
                    if (! count (numItems))
                        return false;

                    for (int i = 0; i < numItems; ++i)
                        if (! value (depth + 1))
                            return false;

                    return true;
                }
                default: return skip (payload);    // binary and anything else is skipped
            }
        }

        bool tree (int depth)
        {
            int numProperties = 0, numChildren = 0;

            if (depth > maxDepth || ! string (true) || ! count (numProperties))
                return false;

            for (int i = 0; i < numProperties; ++i)
                if (! string (true) || ! value (depth + 1))
                    return false;

            if (! count (numChildren))
                return false;

            for (int i = 0; i < numChildren; ++i)
                if (! tree (depth + 1))
                    return false;

            return true;
        }

        const juce::uint8* data;
        size_t size, pos = 0;
    };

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

        // The framework's reader trusts its input, so the data is checked before it gets it.
        juce::MemoryBlock block;
        stream.readIntoMemoryBlock (block);

        juce::ValueTree tree;

        if (TreeStreamChecker (block).isWellFormed())
            tree = juce::ValueTree::readFromData (block.getData(), block.getSize());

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

    if (! existsAsRegularFile (source))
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
