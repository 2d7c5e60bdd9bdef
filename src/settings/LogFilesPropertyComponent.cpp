/*
 * Edits a setting that holds a list of log file paths: one label per path with a remove button, a
 * browse button that adds files, and files dropped on the row. HunterLogFiles converts the
 * setting's text to and from a path list. Each change writes the whole list back to the Value, and
 * the Value listener then calls rebuildLines, which remakes the labels and buttons from the
 * setting. rebuildLines also sizes the row to one line per path and has the enclosing property
 * panel lay itself out again.
 */
#include "settings/LogFilesPropertyComponent.h"

#include "logs/HunterLogFiles.h"
#include "settings/FilePathPropertyComponent.h"
#include "ui/IconPaths.h"

namespace
{
    constexpr int margin = 5;

    // A 10 by 10 cross of two diagonals, returned as the outline of a 2-unit-wide stroke.
    juce::Path crossIconPath()
    {
        juce::Path cross;
        cross.startNewSubPath (0.0f, 0.0f);
        cross.lineTo (10.0f, 10.0f);
        cross.startNewSubPath (10.0f, 0.0f);
        cross.lineTo (0.0f, 10.0f);

        juce::Path stroked;
        juce::PathStrokeType (2.0f).createStrokedPath (stroked, cross);
        return stroked;
    }

    /** Draws an icon in the row's label colour, fully opaque while the mouse is over it. */
    IconButton::DrawIcon rowIcon (juce::Component& row, juce::Path icon, float proportion)
    {
        // The row is captured by reference, so a button drawn with this must not outlive the row;
        // here each one is held by the row itself.
        return [&row, icon, proportion] (juce::Graphics& g, juce::Rectangle<int> bounds, bool highlighted, bool)
        {
            const auto colour = row.findColour (juce::Label::textColourId);
            drawIconPath (g, icon, bounds, highlighted ? colour : colour.withAlpha ((juce::uint8) 0xbf), proportion);
        };
    }
}

//==============================================================================
LogFilesPropertyComponent::LogFilesPropertyComponent (const juce::Value& valueToUse, const juce::String& name,
                                                      const juce::String& wildcardToUse)
    : juce::PropertyComponent (name, lineHeight),
      value (valueToUse),
      wildcard (wildcardToUse),
      browseButton (rowIcon (*this, folderIconPath(), 0.6f), [this] { browse(); }, "Add log files")
{
    // The default dialog: several files at once, starting wherever the platform chooses.
    chooseFiles = [this] (const juce::String& pattern, std::function<void (const juce::Array<juce::File>&)> done)
    {
        fileChooser = std::make_unique<juce::FileChooser> ("Select your ADIF logs", juce::File(), pattern);
        const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                         | juce::FileBrowserComponent::canSelectMultipleItems;

        // The chooser is a member, so its callback never outlives the row.
        fileChooser->launchAsync (chooserFlags, [done = std::move (done)] (const juce::FileChooser& chooser)
                                  { done (chooser.getResults()); });
    };

    addAndMakeVisible (browseButton);
    value.addListener (this);
    rebuildLines();
}

LogFilesPropertyComponent::~LogFilesPropertyComponent()
{
    value.removeListener (this);
}

//==============================================================================
juce::StringArray LogFilesPropertyComponent::getPaths() const
{
    return HunterLogFiles::pathsFromSetting (value.toString());
}

void LogFilesPropertyComponent::setPaths (const juce::StringArray& paths)
{
    // Writing the Value is what updates the row: the listener then calls rebuildLines.
    value = HunterLogFiles::settingFromPaths (paths);
}

void LogFilesPropertyComponent::addFiles (const juce::StringArray& files)
{
    auto paths = getPaths();

    // Relative paths and paths already listed are skipped: adding /logs/a.adi and notes.adi to a
    // list holding /logs/a.adi changes nothing.
    for (const auto& file : files)
        if (juce::File::isAbsolutePath (file))
            paths.addIfNotAlreadyThere (file);

    // An unchanged list is not written back, so an add that brings nothing new leaves the setting
    // untouched.
    if (paths != getPaths())
        setPaths (paths);
}

void LogFilesPropertyComponent::removePath (int index)
{
    auto paths = getPaths();

    // An index outside the current list does nothing.
    if (juce::isPositiveAndBelow (index, paths.size()))
    {
        paths.remove (index);
        setPaths (paths);
    }
}

void LogFilesPropertyComponent::browse()
{
    juce::Component::SafePointer<LogFilesPropertyComponent> self (this);

    chooseFiles (wildcard, [self] (const juce::Array<juce::File>& chosen)
    {
        if (self == nullptr)
            return;

        juce::StringArray paths;

        for (const auto& file : chosen)
            if (file != juce::File())
                paths.add (file.getFullPathName());

        self->addFiles (paths);
    });
}

//==============================================================================
void LogFilesPropertyComponent::valueChanged (juce::Value&)
{
    rebuildLines();
}

void LogFilesPropertyComponent::refresh()
{
    rebuildLines();
}

void LogFilesPropertyComponent::rebuildLines()
{
    const auto paths = getPaths();

    lines.clear();
    removeButtons.clear();

    for (int i = 0; i < paths.size(); ++i)
    {
        const auto& path = paths[i];
        // The file's name first, so that a narrow row still shows which log it is.
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        // For example "/home/me/logs/a.adi" is shown as "a.adi  (/home/me/logs)"; a relative path
        // is shown as typed.
        const auto shown = file != juce::File() ? file.getFileName() + "  (" + file.getParentDirectory().getFullPathName() + ")"
                                                : path;
        auto* line = lines.add (new juce::Label ({}, shown));
        line->setTooltip (path);
        line->setMinimumHorizontalScale (1.0f);
        line->setInterceptsMouseClicks (false, false);

        // A relative path gives File(), which does not exist, so it is shown in red like a missing
        // file.
        const auto exists = file.existsAsFile();

        if (! exists)
            line->setColour (juce::Label::textColourId, juce::Colours::red);

        addAndMakeVisible (line);

        // The list is rebuilt when a path goes, button included: the removal waits until the click is over.
        juce::Component::SafePointer<LogFilesPropertyComponent> self (this);
        // i is the line's position in the list this button was built for; the SafePointer covers a
        // row deleted before the queued call runs.
        auto* remove = removeButtons.add (new IconButton (rowIcon (*this, crossIconPath(), 0.4f), [self, i]
        {
            juce::MessageManager::callAsync ([self, i]
            {
                if (self != nullptr)
                    self->removePath (i);
            });
        }, "Take this log off the list"));
        addAndMakeVisible (remove);
    }

    // An empty list shows one dimmed hint line, with no remove button.
    if (paths.isEmpty())
    {
        auto* hint = lines.add (new juce::Label ({}, emptyText));
        hint->setColour (juce::Label::textColourId, findColour (juce::Label::textColourId).withAlpha (0.5f));
        hint->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (hint);
    }

    // Three paths give three lines' height; no paths still keep one line for the hint.
    const auto height = juce::jmax (1, paths.size()) * lineHeight;

    // Only a real change resizes, so a rebuild that keeps the line count does not lay the whole
    // panel out again.
    if (height != preferredHeight)
    {
        setPreferredHeight (height);

        // The property panel places its rows by their preferred heights when it lays itself out.
        if (auto* panel = findParentComponentOfClass<juce::PropertyPanel>())
            panel->resized();
    }

    // The new labels and buttons have no bounds yet, and the row's size may not have changed, so
    // they are laid out here.
    resized();
    repaint();
}

//==============================================================================
void LogFilesPropertyComponent::resized()
{
    const auto content = getLookAndFeel().getPropertyComponentContentPosition (*this);
    const auto side = juce::jmin (lineHeight, getWidth());
    const auto right = getWidth() - margin;

    browseButton.setBounds (right - side, 0, side, side);

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto top = i * lineHeight;
        // With width 400 and lineHeight 25: right is 395, the browse button sits at 370, a remove
        // button at 340 to 365, and its label ends at 340. The hint line has no remove button and
        // reaches 365.
        const auto lineRight = browseButton.getX() - margin - (i < removeButtons.size() ? side : 0);

        if (i < removeButtons.size())
            removeButtons.getUnchecked (i)->setBounds (lineRight, top, side, side);

        lines.getUnchecked (i)->setBounds (content.getX(), top, juce::jmax (0, lineRight - content.getX()), lineHeight);
    }
}

void LogFilesPropertyComponent::paintOverChildren (juce::Graphics& g)
{
    if (! dragOver)
        return;

    const auto content = getLookAndFeel().getPropertyComponentContentPosition (*this);
    g.setColour (FilePathPropertyComponent::dropHighlightColour.withAlpha ((juce::uint8) 0x80));
    // The highlight covers every line, from the content start to 5 px before the browse button.
    g.fillRect (content.withHeight (getHeight()).withRight (browseButton.getX() - margin));
}

//==============================================================================
bool LogFilesPropertyComponent::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void LogFilesPropertyComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;
    repaint();
}

void LogFilesPropertyComponent::fileDragExit (const juce::StringArray&)
{
    dragOver = false;
    repaint();
}

void LogFilesPropertyComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // Dropped files go through addFiles, so relative paths and paths already listed are skipped as
    // they are for the browse dialog.
    addFiles (files);
    dragOver = false;
    repaint();
}
