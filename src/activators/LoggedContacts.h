#pragma once

#include "wsjtx/WSJTXQSOLogged.h"

#include <juce_data_structures/juce_data_structures.h>

#include <set>
#include <utility>

//==============================================================================
/** The contacts that WSJT-X logged today with spotted activators: a "QSOS" tree of "QSO" children.

    One per process, shared through juce::SharedResourcePointer; not persisted. The tree and the
    changes belong to the message thread (or a thread holding the message-manager lock);
    hasContact() may be asked on any thread: it reads a copy of the worked pairs under a lock of
    its own, so the WSJT-X receive thread never waits for the message thread.
*/
class LoggedContacts final
{
public:
    LoggedContacts() = default;

    /** Appends one "QSO" child: program name, reference, the contact's end time, DX call, TX
        frequency, mode and the report sent ("reportSent"). No de-duplication. */
    void addContact (int programCode, const juce::String& reference, const WSJTXQSOLogged& qso);

    /** True when a contact with exactly this activator at exactly this reference was logged. Any thread. */
    bool hasContact (const juce::String& activator, const juce::String& reference) const;

    /** Forgets every contact (at the UTC day change). */
    void clear();

    /** The "QSOS" tree, for reading. */
    const juce::ValueTree& getContacts() const noexcept   { return contacts; }

    static inline const juce::Identifier qsosType { "QSOS" };
    static inline const juce::Identifier qsoType  { "QSO" };
    static inline const juce::Identifier reportSent { "reportSent" };

private:
    juce::ValueTree contacts { qsosType };

    mutable juce::CriticalSection workedLock;
    std::set<std::pair<juce::String, juce::String>> worked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoggedContacts)
};
