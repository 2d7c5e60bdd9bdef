#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/IconButton.h"

#include <functional>
#include <memory>

//==============================================================================
/** A settings row holding a file path: an editable path field bound to a setting, a browse button, and
    files dropped on the row. A path that names nothing on disk is shown in red; "~" and "${user.home}"
    count as the home folder for that check, but the setting keeps the text as typed.

    Owned by the settings panel; message thread only. A running browse belongs to the row and ends with it.
*/
class FilePathPropertyComponent : public juce::PropertyComponent,
                                  public juce::FileDragAndDropTarget,
                                  private juce::Value::Listener
{
public:
    /** Asks the user for a file or folder. title: the dialog's title; initial: where to start (File() for
        anywhere); wildcard: the file pattern offered; selectDirectory: a folder is wanted; done: called with
        the answer, or with File() when the user cancels. */
    using ChooseFile = std::function<void (const juce::String& title, const juce::File& initial,
                                           const juce::String& wildcard, bool selectDirectory,
                                           std::function<void (const juce::File&)> done)>;

    /** property: the setting, whose default is shown dimmed while it is empty; wildcard: the pattern the
        browse dialog offers; root: the folder that paths are relative to, empty for absolute paths. */
    FilePathPropertyComponent (const juce::ValueTreePropertyWithDefault& property, const juce::String& name,
                               const juce::String& wildcard, const juce::String& root);
    ~FilePathPropertyComponent() override;

    //==============================================================================
    enum ColourIds
    {
        pathColourId          = 0x2340003,  ///< the path text while it names something that exists
        pathBackgroundColourId = 0x2340005, ///< black; for a look and feel that draws the field itself (the row does not)
        dropHighlightColourId = 0x2340009   ///< laid over the path field while files are dragged over the row
    };

    /** The drop highlight's colour, before it is laid over at half opacity (every path row uses it). */
    static inline const juce::Colour dropHighlightColour { 0xffe0ec65 };

    /** The dialog the browse button opens; the program's native dialog unless a test replaces it. */
    ChooseFile chooseFile;

    /** The path field (a text row without a label of its own). */
    juce::TextPropertyComponent& getPathField() noexcept   { return pathField; }
    juce::Button& getBrowseButton() noexcept                { return browseButton; }
    const juce::String& getWildcard() const noexcept        { return wildcard; }

    /** The file the text names: "~" and "${user.home}" expanded, taken relative to the root; File() for an
        empty or relative text without a root. */
    juce::File resolvePath (const juce::String& text) const;

    /** Opens the browse dialog, as the browse button does. */
    void browse();

    /** Lets the path name a file that is still to be made (a log the program writes): the browse dialog
        then asks where to save, and the path is red only when its folder is missing. */
    void allowNewFile()                                     { newFileAllowed = true; validate(); }

    //==============================================================================
    void refresh() override;
    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

protected:
    /** The browse dialog's pattern. */
    void setWildcard (const juce::String& newWildcard)      { wildcard = newWildcard; }

    /** Draws an icon in the row's label colour, fully opaque while the mouse is over it. */
    void drawRowIcon (juce::Graphics&, const juce::Path&, juce::Rectangle<int> bounds, bool highlighted) const;

    /** Puts the browse button, a square as high as the row, with its right edge at right, and the path
        field between the label and a 5 px gap before the button. */
    void layOutPathAndBrowse (int right);

    /** Shows the path in red when validation is on and it names nothing on disk. */
    void validate();

private:
    /** The framework's text row without its label: it fills its bounds with the text field. Owned by
        the path row; message thread only. */
    class PathField final : public juce::TextPropertyComponent
    {
    public:
        using juce::TextPropertyComponent::TextPropertyComponent;
        void paint (juce::Graphics&) override {}
        void resized() override;
    };

    void valueChanged (juce::Value&) override;
    void useChosenFile (const juce::File&);
    void openNativeChooser (const juce::String& title, const juce::File& initial, const juce::String& wildcard,
                            bool selectDirectory, std::function<void (const juce::File&)> done);

    PathField pathField;
    IconButton browseButton;
    bool selectDirectory = false;
    bool validatePath = true;
    bool newFileAllowed = false;
    bool dragOver = false;
    juce::String wildcard;
    juce::String root;
    juce::Value value;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilePathPropertyComponent)
};
