#include "ui/StatusField.h"

void StatusField::setText (const juce::String& newText, bool)
{
    if (newText != text)
    {
        text = newText;
        repaint();
    }
}

void StatusField::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void StatusField::setJustification (juce::Justification newJustification)
{
    justification = newJustification;
    repaint();
}

void StatusField::setIndents (int left, int top)
{
    leftIndent = left;
    topIndent = top;
    repaint();
}

void StatusField::paint (juce::Graphics& g)
{
    // As a read-only, single-line TextEditor lays itself out: a border of 1 at the top, left and bottom
    // and 3 at the right, the indents inside it, the text at the top.
    g.fillAll (findColour (juce::TextEditor::backgroundColourId));

    const auto area = getLocalBounds().withTrimmedLeft (1 + leftIndent).withTrimmedTop (1 + topIndent)
                                      .withTrimmedRight (3 + 2).withTrimmedBottom (1);
    g.setColour (findColour (juce::TextEditor::textColourId));
    g.setFont (font);
    g.drawText (text, area, justification.getOnlyHorizontalFlags() | juce::Justification::top, false);

    g.setColour (findColour (juce::TextEditor::outlineColourId));
    g.drawRect (getLocalBounds());
}
