#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reads a tree from a file into an existing tree.

    A name ending exactly in ".xml" is read as an XML document, any other as the framework's binary
    tree stream. On success the destination keeps its identity (its holders and listeners stay
    attached): its properties are replaced by the file's and its children by deep copies of the
    file's. When expectedType is not empty, a file whose root type differs is refused. On failure
    the destination is left as it was, the reason is written to the log as
    "loadTreeFromFile error: " + reason, and the reason is returned.

    @returns an empty string on success, otherwise the reason
*/
juce::String loadTreeFromFile (juce::ValueTree& destination, const juce::File& source, const juce::String& expectedType);

/** Writes a tree to a file, replacing the file as a whole.

    The tree is written to a hidden temporary file beside the destination, which is then moved into
    place, so a failure or a crash half-way through leaves the old file as it was. A name ending
    exactly in ".xml" gets an XML document (declaration, CR LF line ends, attributes wrapped at 60
    columns), any other the framework's binary tree stream. Missing parent folders are created. On
    failure the reason is written to the log as "saveTreeToFile error: " + reason and returned.

    @returns an empty string on success, otherwise the reason
*/
juce::String saveTreeToFile (const juce::ValueTree& source, const juce::File& destination);
