#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

/** Sets this test process's local time zone (a POSIX TZ text such as "XST-2") until it goes out of scope. */
class ScopedTimeZone final
{
public:
    explicit ScopedTimeZone (const char* zone)
    {
        if (const auto* old = std::getenv ("TZ"))
        {
            hadOldZone = true;
            oldZone = old;
        }

        setZone (zone);
    }

    ~ScopedTimeZone()
    {
        setZone (hadOldZone ? oldZone.c_str() : nullptr);
    }

private:
    /** Sets TZ (or removes it for nullptr) and makes the C library read it again. */
    static void setZone (const char* zone)
    {
       #if defined (_WIN32)
        // The Windows C library reads the zone's name and offset from TZ (not the rules after ','),
        // and an empty value removes the variable.
        _putenv_s ("TZ", zone != nullptr ? zone : "");
        _tzset();
       #else
        if (zone != nullptr)
            setenv ("TZ", zone, 1);
        else
            unsetenv ("TZ");

        tzset();
       #endif
    }

    bool hadOldZone = false;
    std::string oldZone;

    ScopedTimeZone (const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator= (const ScopedTimeZone&) = delete;
};
