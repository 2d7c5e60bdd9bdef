#pragma once

#include <juce_core/juce_core.h>

/** What the system report says about the machine; a plain value record. */
struct SystemReportFacts
{
    juce::String operatingSystem;
    juce::String deviceDescription;
    juce::String cpuModel;
    juce::int64 totalMemoryBytes = 0;
    juce::String juceVersion;
};

/** The facts of this machine, as the framework reports them. Any thread. */
SystemReportFacts getSystemReportFacts();

/** Five lines, each ended by CR LF: "OS Version: ", "Device: ", "CPU: ", "Memory: <n> MB" and
    "JUCE Version: ". The memory is the whole number of mebibytes plus one. */
juce::String buildSystemReport (const SystemReportFacts& facts);

/** The report for this machine. Any thread. */
juce::String buildSystemReport();

/** True when this process is a Windows program running under Wine (ntdll exports wine_get_version).
    Any thread. */
bool isRunningUnderWine();
