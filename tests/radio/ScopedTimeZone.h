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

        setenv ("TZ", zone, 1);
        tzset();
    }

    ~ScopedTimeZone()
    {
        if (hadOldZone)
            setenv ("TZ", oldZone.c_str(), 1);
        else
            unsetenv ("TZ");

        tzset();
    }

private:
    bool hadOldZone = false;
    std::string oldZone;

    ScopedTimeZone (const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator= (const ScopedTimeZone&) = delete;
};
