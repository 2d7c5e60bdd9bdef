#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

//==============================================================================
/** The main window's keys as one table: each row says which key press it takes and what it does.
    Letters and punctuation match whatever the modifiers (compared in upper case), unless a row asks
    for Shift or for no Shift; the other keys match only without Shift, Ctrl or Alt.

    Owned by the main component, which fills the table with its actions and hands it every key press.
    Message thread only.
*/
class KeyCommands final
{
public:
    KeyCommands() = default;

    /** An action; false when it did nothing with the key (it then goes on to the parent). */
    using Action = std::function<bool()>;

    enum class Shift { any, required, refused };

    /** A key without modifiers: a key code of juce::KeyPress (spaceKey, upKey and so on). */
    void addKey (int keyCode, Action action);

    /** A letter or punctuation mark, any modifiers (or Shift required or refused). */
    void addCharacter (juce::juce_wchar character, Action action, Shift shift = Shift::any);

    /** Runs the action of the first row that takes the key; false when none does or it declined. */
    bool perform (const juce::KeyPress& key) const;

    /** A key's letter or punctuation as the table compares it: codes 33 to 175 in upper case; 0 otherwise. */
    static juce::juce_wchar characterOf (const juce::KeyPress& key);

private:
    struct Row
    {
        int keyCode = 0;                 // a plain key, or 0
        juce::juce_wchar character = 0;  // a character, or 0
        Shift shift = Shift::any;
        Action action;
    };

    std::vector<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyCommands)
};
