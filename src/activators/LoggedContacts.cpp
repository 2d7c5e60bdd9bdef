/*
 * Keeps each logged contact twice: as a QSO child of the tree, read on the message thread, and as
 * an activator/reference pair in a set that hasContact() searches under workedLock from any
 * thread. addContact and clear change both together.
 */
#include "activators/LoggedContacts.h"

#include "spots/SpotRecord.h"

#include <juce_events/juce_events.h>

void LoggedContacts::addContact (int programCode, const juce::String& reference, const WSJTXQSOLogged& qso)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    juce::ValueTree contact (qsoType);
    contact.setProperty (SpotIds::program, programName (programCode), nullptr);
    contact.setProperty (SpotIds::locationCode, reference, nullptr);
    contact.setProperty (SpotIds::time, qso.dateTimeOff, nullptr);
    contact.setProperty (SpotIds::activator, qso.dxCall, nullptr);
    contact.setProperty (SpotIds::frequency, static_cast<juce::int64> (qso.txFrequency), nullptr);
    contact.setProperty (SpotIds::mode, qso.mode, nullptr);
    contact.setProperty (reportSent, qso.reportSent, nullptr);
    contacts.appendChild (contact, nullptr);

    const juce::ScopedLock sl (workedLock);
    // The set keys on DX call and reference only, so a repeat contact adds a tree child but leaves
    // the set unchanged.
    worked.insert ({ qso.dxCall, reference });
}

bool LoggedContacts::hasContact (const juce::String& activator, const juce::String& reference) const
{
    const juce::ScopedLock sl (workedLock);
    return worked.count ({ activator, reference }) > 0;
}

void LoggedContacts::clear()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    contacts.removeAllChildren (nullptr);

    const juce::ScopedLock sl (workedLock);
    worked.clear();
}
