#pragma once

#include <atomic>

class WSJTXInterface;

/** The process-wide place where the main component publishes its WSJTXInterface for everyone else.
    Held through juce::SharedResourcePointer; empty until the main component fills it. Read on any thread.
*/
class WSJTXLinkSlot final
{
public:
    WSJTXLinkSlot() = default;

    /** Publishes the interface (or empties the slot with nullptr). It is not owned. */
    void set (WSJTXInterface* newLink) noexcept   { link.store (newLink); }

    /** The published interface, or nullptr: callers then do nothing. */
    WSJTXInterface* get() const noexcept          { return link.load(); }

private:
    std::atomic<WSJTXInterface*> link { nullptr };

    WSJTXLinkSlot (const WSJTXLinkSlot&) = delete;
    WSJTXLinkSlot& operator= (const WSJTXLinkSlot&) = delete;
};
