#pragma once

#include "wsjtx/WSJTXQSOLogged.h"

#include <juce_data_structures/juce_data_structures.h>

//==============================================================================
/** The contacts that WSJT-X logged today with spotted activators: a "QSOS" tree of "QSO" children.

    One per process, shared through juce::SharedResourcePointer; not persisted. The tree belongs
    to the message thread: the WSJT-X receive thread uses this list only while it holds the
    message-manager lock.
*/
class LoggedContacts final
{
public:
    LoggedContacts() = default;

    /** Appends one "QSO" child: program name, reference, the contact's end time, DX call, TX
        frequency and mode. No de-duplication. */
    void addContact (int programCode, const juce::String& reference, const WSJTXQSOLogged& qso);

    /** True when a contact with exactly this activator at exactly this reference was logged. */
    bool hasContact (const juce::String& activator, const juce::String& reference) const;

    /** Forgets every contact (at the UTC day change). */
    void clear();

    /** The "QSOS" tree, for reading. */
    const juce::ValueTree& getContacts() const noexcept   { return contacts; }

    static inline const juce::Identifier qsosType { "QSOS" };
    static inline const juce::Identifier qsoType  { "QSO" };

private:
    juce::ValueTree contacts { qsosType };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoggedContacts)
};
