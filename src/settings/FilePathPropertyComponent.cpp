/*
 * Keeps a text setting that names a file in step with an editable field, a browse dialog and
 * dropped files. The dialog and a drop both end in useChosenFile, which writes the field's text
 * and so the bound setting, and then validate recolours it. Edits made elsewhere reach validate
 * through the Value listener. resolvePath turns the text into a File for the checks and the
 * dialog's starting place, while the stored text stays as typed. The dialog runs through the
 * replaceable chooseFile.
 */
#include "settings/FilePathPropertyComponent.h"

#include "ui/IconPaths.h"

namespace
{
    constexpr int margin = 5;
}

//==============================================================================
void FilePathPropertyComponent::PathField::resized()
{
    // Child 0 is the base text row's editing label; it takes the whole field because this row
    // shows no name of its own.
    if (auto* editor = getChildComponent (0))
        editor->setBounds (getLocalBounds());
}

//==============================================================================
FilePathPropertyComponent::FilePathPropertyComponent (const juce::ValueTreePropertyWithDefault& property,
                                                      const juce::String& name, const juce::String& wildcardToUse,
                                                      const juce::String& rootToUse)
    : juce::PropertyComponent (name, 25),
      pathField (property, "path", 1024, false, true),
      browseButton ([this] (juce::Graphics& g, juce::Rectangle<int> bounds, bool highlighted, bool)
                    { drawRowIcon (g, folderIconPath(), bounds, highlighted); },
                    [this] { browse(); }, "Browse for file"),
      wildcard (wildcardToUse),
      root (rootToUse),
      value (juce::ValueTreePropertyWithDefault (property).getPropertyAsValue())
{
    setColour (pathColourId, juce::Colours::white);
    setColour (pathBackgroundColourId, juce::Colours::black);
    setColour (dropHighlightColourId, dropHighlightColour);

    chooseFile = [this] (const juce::String& title, const juce::File& initial, const juce::String& pattern,
                         bool directory, std::function<void (const juce::File&)> done)
    {
        openNativeChooser (title, initial, pattern, directory, std::move (done));
    };

    // Files dropped on the field come to the row, which replaces the path instead of appending to it.
    pathField.setInterestedInFileDrag (false);

    addAndMakeVisible (pathField);
    addAndMakeVisible (browseButton);
    value.addListener (this);
    // Colours the path loaded from the setting before the row is first shown.
    validate();
}

FilePathPropertyComponent::~FilePathPropertyComponent()
{
    value.removeListener (this);
}

//==============================================================================
juce::File FilePathPropertyComponent::resolvePath (const juce::String& text) const
{
    // Both spellings become "~", which is then expanded: "${user.home}/logs/a.adi" becomes the
    // home folder's full path followed by "/logs/a.adi".
    auto path = text.replace ("${user.home}", "~");

    if (path.startsWith ("~"))
        path = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() + path.substring (1);

    if (path.isEmpty())
        return {};

    // With a root every text is taken under it.
    if (root.isNotEmpty())
        return juce::File (root).getChildFile (path);

    // A relative path without a root names nothing we could open.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

void FilePathPropertyComponent::validate()
{
    if (! validatePath)
        return;

    // Reset to the normal colour first, so a path that becomes valid or empty loses an earlier
    // red.
    pathField.setColour (juce::TextPropertyComponent::textColourId, findColour (pathColourId));

    const auto text = pathField.getText();

    if (text.isEmpty())
        return;

    const auto file = resolvePath (text);

    // For a new file only its folder must exist, and the path must not be a folder:
    // "/home/me/log.txt" is fine while /home/me exists, even before log.txt does. Otherwise the
    // path must exist, as file or folder.
    const auto usable = newFileAllowed ? file.getParentDirectory().isDirectory() && ! file.isDirectory()
                                       : file.exists();

    if (file == juce::File() || ! usable)
        pathField.setColour (juce::TextPropertyComponent::textColourId, juce::Colours::red);
}

void FilePathPropertyComponent::valueChanged (juce::Value&)
{
    validate();
}

void FilePathPropertyComponent::refresh()
{
    pathField.refresh();
    validate();
}

//==============================================================================
void FilePathPropertyComponent::browse()
{
    const auto text = pathField.getText();
    const auto initial = text.isNotEmpty() ? resolvePath (text) : juce::File();
    const auto title = selectDirectory ? "Select directory" : "Select file";

    // The dialog answers later; the SafePointer lets the callback see that the row has been
    // deleted in the meantime.
    juce::Component::SafePointer<FilePathPropertyComponent> self (this);

    // A folder dialog gets no file pattern. A cancelled dialog answers File(), which leaves the
    // path as it was.
    chooseFile (title, initial, selectDirectory ? juce::String() : wildcard, selectDirectory,
                [self] (const juce::File& result)
                {
                    if (self != nullptr && result != juce::File())
                        self->useChosenFile (result);
                });
}

void FilePathPropertyComponent::openNativeChooser (const juce::String& title, const juce::File& initial,
                                                   const juce::String& pattern, bool directory,
                                                   std::function<void (const juce::File&)> done)
{
    // Replacing the member destroys any chooser still held from an earlier browse.
    fileChooser = std::make_unique<juce::FileChooser> (title, initial, pattern);

    // Save mode lets the user name a file that does not exist yet, as allowNewFile needs.
    const auto chooserFlags = (newFileAllowed ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                       | (directory ? juce::FileBrowserComponent::canSelectDirectories
                                    : juce::FileBrowserComponent::canSelectFiles);

    // The chooser is a member, so its callback never outlives the row.
    fileChooser->launchAsync (chooserFlags, [done = std::move (done)] (const juce::FileChooser& chooser)
                              { done (chooser.getResult()); });
}

void FilePathPropertyComponent::useChosenFile (const juce::File& chosen)
{
    auto file = chosen;

    if (selectDirectory && ! file.isDirectory())
        file = file.getParentDirectory();

    // Under a root the path is stored relative to it: root /data and chosen /data/sounds/a.wav
    // store "sounds/a.wav".
    pathField.setText (root.isNotEmpty() ? file.getRelativePathFrom (juce::File (root)) : file.getFullPathName());
    // Value listeners are told asynchronously, so this colours the new path at once.
    validate();
}

//==============================================================================
bool FilePathPropertyComponent::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void FilePathPropertyComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;
    repaint();
}

void FilePathPropertyComponent::fileDragExit (const juce::StringArray&)
{
    dragOver = false;
    repaint();
}

void FilePathPropertyComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first dropped file is used, and only when its path is absolute.
    if (! files.isEmpty() && juce::File::isAbsolutePath (files[0]))
        useChosenFile (juce::File (files[0]));

    dragOver = false;
    repaint();
}

//==============================================================================
void FilePathPropertyComponent::layOutPathAndBrowse (int right)
{
    const auto side = juce::jmax (0, juce::jmin (right, getHeight()));
    const auto content = getLookAndFeel().getPropertyComponentContentPosition (*this);

    browseButton.setBounds (right - side, 0, side, getHeight());
    // The field runs from the content start to 5 px before the button, never narrower than zero:
    // content at x 150 and a button at x 270 give a field from 150 to 265.
    pathField.setBounds (content.withRight (juce::jmax (content.getX(), browseButton.getX() - margin)));
}

void FilePathPropertyComponent::resized()
{
    layOutPathAndBrowse (getWidth() - margin);
}

void FilePathPropertyComponent::paintOverChildren (juce::Graphics& g)
{
    if (! dragOver)
        return;

    // 0x80 is half opacity, so the path stays readable under the highlight.
    g.setColour (findColour (dropHighlightColourId).withAlpha ((juce::uint8) 0x80));
    g.fillRect (pathField.getBounds());
}

void FilePathPropertyComponent::drawRowIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<int> bounds,
                                             bool highlighted) const
{
    const auto colour = findColour (juce::Label::textColourId);
    drawIconPath (g, icon, bounds, highlighted ? colour : colour.withAlpha ((juce::uint8) 0xbf), 0.6f);
}
