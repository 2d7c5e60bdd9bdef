#pragma once

#include "ui/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** A settings row holding a list of files, such as the operator's ADIF logs: one line per file (its name,
    then its folder; the whole path as tooltip) with a button that takes it off the list, a browse button that adds files, and files dropped on the row
    added. A path that names no file is shown in red. The setting is a text with one path per line.

    Owned by the settings panel; message thread only. The row grows by one line per file and asks its
    property panel to lay itself out again when the list changes.
*/
class LogFilesPropertyComponent final : public juce::PropertyComponent,
                                        public juce::FileDragAndDropTarget,
                                        private juce::Value::Listener
{
public:
    /** value: the setting (paths, one per line); wildcard: what the browse dialog offers. */
    LogFilesPropertyComponent (const juce::Value& value, const juce::String& name, const juce::String& wildcard);
    ~LogFilesPropertyComponent() override;

    /** Asks the user for files to add and calls done with them (an empty array when cancelled). */
    using ChooseFiles = std::function<void (const juce::String& wildcard,
                                            std::function<void (const juce::Array<juce::File>&)> done)>;

    /** The dialog of the browse button: the native one unless a test replaces it. */
    ChooseFiles chooseFiles;

    /** The paths of the list, in order. */
    juce::StringArray getPaths() const;

    /** Adds the files that are not yet on the list (absolute paths only). */
    void addFiles (const juce::StringArray& paths);

    /** Takes the path at index off the list. */
    void removePath (int index);

    /** Opens the browse dialog, as the browse button does. */
    void browse();

    int getNumLines() const noexcept                      { return lines.size(); }
    juce::Label& getLine (int index) const                { return *lines.getUnchecked (index); }
    juce::Button& getRemoveButton (int index) const       { return *removeButtons.getUnchecked (index); }
    juce::Button& getBrowseButton() noexcept              { return browseButton; }

    static constexpr int lineHeight = 25;

    /** What the row shows while the list is empty. */
    static constexpr const char* emptyText = "Browse for your ADIF logs, or drop them here";

    //==============================================================================
    void refresh() override;
    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void valueChanged (juce::Value&) override;
    void setPaths (const juce::StringArray& paths);
    void rebuildLines();

    juce::Value value;
    juce::String wildcard;
    juce::OwnedArray<juce::Label> lines;
    juce::OwnedArray<IconButton> removeButtons;
    IconButton browseButton;
    std::unique_ptr<juce::FileChooser> fileChooser;
    bool dragOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogFilesPropertyComponent)
};
