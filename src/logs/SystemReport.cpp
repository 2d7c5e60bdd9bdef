/*
 * Gathers machine facts from juce::SystemStats and formats them as a CR LF text report; it also
 * detects Wine, once per process.
 */
#include "logs/SystemReport.h"

namespace
{
    constexpr juce::int64 bytesPerMegabyte = 1024 * 1024;

    juce::int64 getTotalMemoryBytes()
    {
        // Off Windows, 16384 MB becomes 17179869184 bytes; buildSystemReport() divides back and
        // adds one, printing 16385 MB.
        const auto megabytes = (juce::int64) juce::SystemStats::getMemorySizeInMegabytes();

       #if JUCE_WINDOWS
        // The framework already adds one to the whole megabytes on Windows.
        return juce::jmax ((juce::int64) 0, megabytes - 1) * bytesPerMegabyte;
       #else
        return megabytes * bytesPerMegabyte;
       #endif
    }
}

SystemReportFacts getSystemReportFacts()
{
    SystemReportFacts facts;
    facts.operatingSystem   = juce::SystemStats::getOperatingSystemName();
    facts.deviceDescription = juce::SystemStats::getDeviceDescription();
    facts.cpuModel          = juce::SystemStats::getCpuModel().trim();
    facts.totalMemoryBytes  = getTotalMemoryBytes();
    facts.juceVersion       = juce::SystemStats::getJUCEVersion();
    return facts;
}

juce::String buildSystemReport (const SystemReportFacts& facts)
{
    const juce::String lineEnd ("\r\n");

    juce::String report;
    report << "OS Version: " << facts.operatingSystem << lineEnd
           << "Device: " << facts.deviceDescription << lineEnd
           << "CPU: " << facts.cpuModel << lineEnd
           << "Memory: " << juce::String (facts.totalMemoryBytes / bytesPerMegabyte + 1) << " MB" << lineEnd
           << "JUCE Version: " << facts.juceVersion << lineEnd;
    return report;
}

juce::String buildSystemReport()
{
    return buildSystemReport (getSystemReportFacts());
}

bool isRunningUnderWine()
{
   #if JUCE_WINDOWS
    // Worked out on the first call only; C++ initialises a function-local static once, even when
    // several threads call at the same time.
    static const bool underWine = []
    {
        juce::DynamicLibrary ntdll ("ntdll.dll");
        // The test rests on the one export alone: its presence in ntdll.dll means Wine.
        return ntdll.getFunction ("wine_get_version") != nullptr;
    }();

    return underWine;
   #else
    return false;
   #endif
}
