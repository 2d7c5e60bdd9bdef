#pragma once

#include "settings/SoundPreview.h"
#include "support/GuiTestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Helpers for the settings panel tests: a sound preview that records what would play, typing into a
    text row, and a small WAV file. */
namespace settingspaneltest
{
    /** Records each play as "file:<full path>" or "built-in:<alert name>". */
    struct RecordingSounds
    {
        SoundPreview preview()
        {
            return { [this] (const juce::File& file) { played.add ("file:" + file.getFullPathName()); },
                     [this] (AlertType type) { played.add ("built-in:" + alertName (type)); } };
        }

        juce::StringArray played;
    };

    /** The label that a framework text row edits through (also inside a file-path row's field). */
    inline juce::Label* labelOf (juce::Component& row)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&row))
            return label;

        for (auto* child : row.getChildren())
            if (auto* label = labelOf (*child))
                return label;

        return nullptr;
    }

    /** Types the text key by key into the row's editor; returns what the editor holds afterwards. The
        edit is not committed yet. */
    inline juce::String typeInto (juce::Component& row, const juce::String& text)
    {
        auto* label = labelOf (row);

        if (label == nullptr)
            return "(no label)";

        label->showEditor();
        auto* editor = label->getCurrentTextEditor();

        if (editor == nullptr)
            return "(no editor)";

        editor->selectAll();
        editor->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));

        for (auto c : text)
            editor->keyPressed (juce::KeyPress ((int) c, juce::ModifierKeys(), c));

        return editor->getText();
    }

    /** Presses Return in the row's open editor and lets the committed edit (and its filtering) happen. */
    inline void pressReturn (juce::Component& row)
    {
        if (auto* label = labelOf (row))
            if (auto* editor = label->getCurrentTextEditor())
                editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

        testhelpers::runPostedWork (2);
    }

    /** A tenth of a second of a quiet tone as a WAV file. */
    inline juce::File writeWav (const juce::File& file)
    {
        juce::AudioBuffer<float> samples (1, 4410);

        for (int i = 0; i < samples.getNumSamples(); ++i)
            samples.setSample (0, i, 0.2f * std::sin ((float) i * 0.06f));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            file.createOutputStream().release(), 44100.0, 1, 16, {}, 0));

        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());

        return file;
    }
}
