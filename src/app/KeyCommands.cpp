/*
 * A first-match key table: rows are tried in the order they were added, plain-key rows by exact
 * key code with no Shift, Ctrl or Alt, and character rows by upper-cased code and their Shift
 * rule.
 */
#include "app/KeyCommands.h"

void KeyCommands::addKey (int keyCode, Action action)
{
    rows.push_back ({ keyCode, 0, Shift::any, std::move (action) });
}

void KeyCommands::addCharacter (juce::juce_wchar character, Action action, Shift shift)
{
    rows.push_back ({ 0, juce::CharacterFunctions::toUpperCase (character), shift, std::move (action) });
}

juce::juce_wchar KeyCommands::characterOf (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // Codes below 33 (space and the control keys) and above 175 are never compared as characters,
    // so only addKey rows can match them.
    if (code < 33 || code > 175)
        return 0;

    return juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);
}

bool KeyCommands::perform (const juce::KeyPress& key) const
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto mods = key.getModifiers();
    const auto noModifier = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    const auto character = characterOf (key);

    for (const auto& row : rows)
    {
        const auto takes = row.keyCode != 0
                             ? noModifier && key.getKeyCode() == row.keyCode
                             : character != 0 && character == row.character
                                 && (row.shift == Shift::any || mods.isShiftDown() == (row.shift == Shift::required));

        if (takes)
            return row.action();
    }

    return false;
}
